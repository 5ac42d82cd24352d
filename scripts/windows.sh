#!/usr/bin/env bash
# Builds the editor for 64-bit Windows with MinGW-w64, runs its tests under Wine and packs
# build-windows/lumastrand-<version>-windows-x86_64.zip and the installer
# build-windows/lumastrand-<version>-windows-x86_64-setup.exe from the same files.
#   scripts/windows.sh                 build, test and pack
#   scripts/windows.sh --screenshot    that, then draw docs/windows.png from the installed editor
#                                      started as its Start menu shortcut starts it and
#                                      docs/windows-installer.png from the installer
# Qt for MinGW and hidapi's source come from ../shared/windows beside the project (or the folder
# in LUMASTRAND_WINDOWS_INPUTS); everything is built and unpacked below build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/windows-installer.sh

screenshot=false
case "${1:-}" in
"") ;;
--screenshot) screenshot=true ;;
*)
    echo "usage: $0 [--screenshot]" >&2
    exit 2
    ;;
esac

inputs=${LUMASTRAND_WINDOWS_INPUTS:-$root/../shared/windows}
if [ ! -f "$inputs/qt6-mingw.tar.xz" ] || [ ! -f "$inputs/hidapi_0.13.1.orig.tar.gz" ]; then
    echo "windows.sh: Qt for MinGW and hidapi's source not found in $inputs" >&2
    exit 1
fi

scripts/setup.sh --windows
out=$root/build-windows
mkdir -p "$out"
jobs=$(nproc 2>/dev/null || echo 2)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
mingw=x86_64-w64-mingw32
gcc_runtime=/usr/lib/gcc/$mingw/12-posix
version=$(sed -n 's/^project(lumastrand VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# A step's product is kept while the input it came from is the same file; the stamp is written
# last, so that an interrupted step is done again from the start.
stamp_of() { stat -c '%s %Y' "$@"; }
is_current() { [ -f "$1" ] && [ "$(cat "$1")" = "$2" ]; }

# Qt: unpacked beside the build, as a Windows developer's installed Qt.
qt=$out/qt6-mingw
qt_stamp=$(stamp_of "$inputs/qt6-mingw.tar.xz")
if ! is_current "$out/qt.stamp" "$qt_stamp"; then
    echo "Unpacking Qt for MinGW"
    rm -rf "$qt" "$out/qt-unpack" "$out/qt.stamp"
    mkdir -p "$out/qt-unpack"
    tar -xJf "$inputs/qt6-mingw.tar.xz" -C "$out/qt-unpack"
    mv "$out/qt-unpack/qt6-mingw" "$qt"
    rmdir "$out/qt-unpack"
    echo "$qt_stamp" >"$out/qt.stamp"
fi

# hidapi's Windows back end as a static library with its CMake package, as a package manager
# would install it; GoogleTest from Debian's source, built with the same compiler.
build_dependency() { # name source-folder stamp cmake-options...
    local name=$1 source=$2 stamp=$3
    shift 3
    if is_current "$out/$name.stamp" "$stamp"; then
        return
    fi
    echo "Building $name for Windows"
    rm -rf "$out/$name" "$out/$name-build" "$out/$name.stamp"
    cmake -S "$source" -B "$out/$name-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out/$name" "$@" >/dev/null
    cmake --build "$out/$name-build" -j "$jobs" >/dev/null
    cmake --install "$out/$name-build" >/dev/null
    echo "$stamp" >"$out/$name.stamp"
}
hidapi_stamp=$(stamp_of "$inputs/hidapi_0.13.1.orig.tar.gz")
if ! is_current "$out/hidapi.stamp" "$hidapi_stamp"; then
    rm -rf "$out/hidapi-source"
    mkdir -p "$out/hidapi-source"
    tar -xzf "$inputs/hidapi_0.13.1.orig.tar.gz" -C "$out/hidapi-source" --strip-components=1
fi
build_dependency hidapi "$out/hidapi-source" "$hidapi_stamp" \
    -DBUILD_SHARED_LIBS=OFF -DHIDAPI_BUILD_HIDTEST=OFF
build_dependency googletest /usr/src/googletest "$(dpkg-query -W -f='${Version}' googletest)" \
    -DBUILD_GMOCK=OFF
# zlib, libpng and giflib for the exported pictures.
source scripts/windows-image-libraries.sh
build_image_libraries

# The project. -O2 as Debian builds: GCC 12 at CMake's Release -O3 warns falsely about
# std::string's copies (-Wrestrict).
echo "Building the editor and its tests for Windows"
cmake -S . -B "$out/project" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_FIND_ROOT_PATH="$qt;$out/hidapi;$out/googletest;$(image_library_prefixes)" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DLUMASTRAND_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$out/project" -j "$jobs"

# Wine: a prefix of its own, created before the first test so that its slow first start is not
# taken for a test's. No X display: the tests use Qt's minimal platform.
# Wine's menu builder off: nothing the programs do may reach this machine's desktop menus.
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/.created" ]; then
    echo "Creating the Wine prefix"
    rm -rf "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1
    /usr/lib/wine/wineserver -w
    touch "$WINEPREFIX/.created"
fi
windows_path() { echo "Z:${1//\//\\}"; }
WINEPATH="$(windows_path "$qt/bin");$(windows_path "$gcc_runtime");$(windows_path "/usr/$mingw/lib")"
export WINEPATH

# Every test program below tests/ runs whole. Wine's line about a volume label it cannot read
# (the file dialogs ask for it) is left out of the output.
failed=()
cd "$out/project"
for program in $(find tests -path '*/CMakeFiles' -prune -o -name '*.exe' -print | sort); do
    echo "== $program (under Wine)"
    if ! "$wine" "$program" --gtest_brief=1 2> >(grep -v 'FS volume label and serial' >&2); then
        failed+=("$program")
    fi
done
# Those that need a display: the tool on a console, the texts under the Windows style.
if ! xvfb-run --auto-servernum --server-args="-screen 0 1400x600x24" \
    "$root/scripts/windows-display-tests.sh"; then
    failed+=("the tests on a display")
fi
cd "$root"

# The zip, laid out as Qt's windeployqt lays out a program: the programs and Qt's DLLs side by
# side, the plugins in the folders Qt looks in beside the program, the MinGW runtime, the
# licences; all stripped.
name=lumastrand-$version-windows-x86_64
stage=$out/package/$name
rm -rf "$out/package" "$out/$name.zip"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats" "$stage/licenses"
for program in ui/lumastrand ctl/lumastrandctl; do
    if [ -f "$out/project/$program.exe" ]; then
        cp "$out/project/$program.exe" "$stage/"
    fi
done
cp "$qt"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$qt"/plugins/imageformats/{qgif,qico,qjpeg}.dll "$stage/imageformats/"
cp "$gcc_runtime"/{libstdc++-6,libgcc_s_seh-1}.dll "/usr/$mingw/lib/libwinpthread-1.dll" "$stage/"
cp LICENSE "$stage/licenses/lumastrand.txt"
for file in "$out"/hidapi-source/LICENSE*.txt; do
    cp "$file" "$stage/licenses/hidapi-$(basename "$file")"
done
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/gcc-runtime.txt"
copy_image_library_licences "$stage/licenses"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64-winpthreads.txt"
find "$stage" -name '*.exe' -o -name '*.dll' | xargs $mingw-strip --strip-unneeded

# Every DLL a program or plugin imports is in the zip or comes with Windows (api-ms-win-* are
# API sets, which Windows' loader maps to its own DLLs).
missing=$(for file in $(find "$stage" -name '*.exe' -o -name '*.dll'); do
    $mingw-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'
done | sort -u | grep -v '^api-ms-win-' | while read -r dll; do
    if [ ! -f "$stage/$dll" ] && [ ! -f "$WINEPREFIX/drive_c/windows/system32/${dll,,}" ]; then
        echo "$dll"
    fi
done)
if [ -n "$missing" ]; then
    echo "windows.sh: DLLs neither in the zip nor in Windows: $missing" >&2
    exit 1
fi
windows_check_resources "$stage" "$version"
windows_documents "$stage" "$inputs" "$version"
(cd "$out/package" && zip -qr -X "$out/$name.zip" "$name")
echo "Wrote build-windows/$name.zip ($(du -h "$out/$name.zip" | cut -f1))"
icon=$out/project/windows/lumastrand.ico
rm -f "$out/$name-setup.exe"
windows_installer "$stage" "$icon" "$version" "$out/$name-setup.exe"
echo "Wrote build-windows/$name-setup.exe ($(du -h "$out/$name-setup.exe" | cut -f1))"

# Unzipped elsewhere, the editor starts and shows its window.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$out/$name.zip" -d "$unpacked"
xvfb-run --auto-servernum --server-args="-screen 0 1400x600x24" \
    scripts/windows-start.sh "$unpacked/$name"

# The installer, in a fresh Wine prefix of its own, with the build's helpers that use the
# installed programs as a user would.
pictures=()
if $screenshot; then
    pictures=("$root/docs/windows-installer.png" "$root/docs/windows.png")
fi
xvfb-run --auto-servernum --server-args="-screen 0 1400x600x24" \
    scripts/windows-installer-test.sh "$out/$name-setup.exe" "$stage" "$version" "$icon" \
    "$out/project/installer-checks" "$WINEPATH" "${pictures[@]}"

if [ ${#failed[@]} -gt 0 ]; then
    echo "windows.sh: failed under Wine: ${failed[*]}" >&2
    exit 1
fi
