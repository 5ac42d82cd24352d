# What the Windows zip and installer carry besides the programs, and the installer itself.
# Sourced by scripts/windows.sh, which calls these functions in this order:
#   windows_check_resources <stage> <version>       the programs' icon, version and manifest
#   windows_documents <stage> <inputs> <version>    readme, Qt's licences, CR LF line ends
#   windows_installer <stage> <icon> <version> <setup.exe>    the NSIS installer of <stage>

# The readme, Qt's licence texts with where its source is, and every text file with Windows
# line ends (Notepad before Windows 10 shows LF files as one line). Called after every licence
# is in place.
windows_documents() {
    local stage=$1 inputs=$2 version=$3
    sed "s/@VERSION@/$version/" packaging/windows/README.txt >"$stage/README.txt"
    rm -f "$stage/licenses/qt.txt" "$stage/licenses/LGPL-3.txt" "$stage/licenses/GPL-3.txt"
    mkdir -p "$stage/licenses/qt"
    cp "$inputs"/qt6-licenses/*.txt "$stage/licenses/qt/"
    cp "$inputs/build-qt-mingw.sh" "$stage/licenses/qt/"
    cat >"$stage/licenses/qt/SOURCE.txt" <<'TEXT'
The Qt 6.4.2 libraries beside the programs (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the
plugins in the platforms, styles and imageformats folders) are used under the GNU Lesser
General Public License version 3 (LGPL-3.0-only.txt, which builds on GPL-3.0-only.txt). The
other texts here are the licences of parts of Qt's source that those libraries contain.

Their source is Debian's source package qt6-base, version 6.4.2+dfsg-10 (with Debian's
patches), from any Debian archive or https://snapshot.debian.org/package/qt6-base/6.4.2%2Bdfsg-10/
("apt-get source qt6-base=6.4.2+dfsg-10" on Debian 12). build-qt-mingw.sh in this folder is
the recipe that built them from it for Windows with MinGW-w64, with no other change.

You may replace these DLLs with your own build of Qt 6.4 for MinGW-w64 x86_64.
TEXT
    find "$stage" -name '*.txt' -exec sed -i 's/\r$//; s/$/\r/' {} +
}

# The installer: the same files as the zip, installed and removed file by file through two lists
# written here from the stage folder.
windows_installer() {
    local stage=$1 icon=$2 version=$3 setup=$4
    local lists
    lists=$(mktemp -d)
    local folder file
    (
        cd "$stage"
        find . -type d | LC_ALL=C sort | while read -r folder; do
            folder=${folder#.}
            echo "SetOutPath \"\$INSTDIR${folder//\//\\}\""
            find ".$folder" -maxdepth 1 -type f | LC_ALL=C sort | while read -r file; do
                echo "File \"$stage/${file#./}\""
            done
        done
    ) >"$lists/files.nsh"
    (
        cd "$stage"
        find . -type f | sed 's|^\./||' | LC_ALL=C sort | while read -r file; do
            echo "Delete \"\$INSTDIR\\${file//\//\\}\""
        done
        # Deepest first; a folder goes only when it is empty.
        find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r | while read -r folder; do
            echo "RMDir \"\$INSTDIR\\${folder//\//\\}\""
        done
    ) >"$lists/unfiles.nsh"
    makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DICON="$icon" \
        -DFILES="$lists/files.nsh" -DUNFILES="$lists/unfiles.nsh" -DOUTFILE="$setup" \
        packaging/windows/installer.nsi
    rm -rf "$lists"
}

# Both programs carry the icon (as IDI_ICON1, which the toolkit gives its windows), the version
# resource and the manifest; read back from the shipped files.
windows_check_resources() {
    local stage=$1 version=$2
    local program listing extracted status=0
    extracted=$(mktemp -d)
    for program in lumastrand lumastrandctl; do
        local exe=$stage/$program.exe
        listing=$(wrestool -l "$exe" 2>&1)
        wrestool -x --type=group_icon --name=IDI_ICON1 "$exe" >"$extracted/$program.ico" 2>/dev/null || true
        local sizes
        sizes=$(icotool -l "$extracted/$program.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
        [ "$sizes" = "16 20 24 32 40 48 64 128 256 " ] || {
            echo "windows.sh: $program.exe has no icon IDI_ICON1 with the usual sizes: '$sizes'; $listing" >&2
            status=1
        }
        # The version resource's strings are UTF-16.
        wrestool -x --raw --type=version "$exe" 2>/dev/null | iconv -f UTF-16LE -t UTF-8 2>/dev/null |
            tr '\0' '\n' >"$extracted/$program.version" || true
        local expected
        for expected in "ProductName" "LumaStrand Sequence Creator" "FileVersion" "$version" \
            "LegalCopyright" "Copyright (c) 2026 The LumaStrand Sequencer developers" "MIT License"; do
            grep -qF "$expected" "$extracted/$program.version" || {
                echo "windows.sh: $program.exe's version resource lacks '$expected'" >&2
                status=1
            }
        done
        wrestool -x --raw --type=24 "$exe" >"$extracted/$program.manifest" 2>/dev/null || true
        for expected in 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' \
            '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
            'requestedExecutionLevel level="asInvoker"'; do
            grep -qF "$expected" "$extracted/$program.manifest" || {
                echo "windows.sh: $program.exe's manifest lacks '$expected'" >&2
                status=1
            }
        done
    done
    rm -rf "$extracted"
    [ $status -eq 0 ] && echo "Both programs carry their icon, version and manifest"
    return $status
}
