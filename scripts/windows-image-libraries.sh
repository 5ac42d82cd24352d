# Sourced by scripts/windows.sh: zlib, libpng and giflib for Windows, which the exported
# pictures need. Each is built from Debian's source in ../shared/windows with Debian's patches
# applied in the order of its series, as a static library with its headers, below
# build-windows/. Uses windows.sh's $inputs, $out, $toolchain, $jobs, stamp_of, is_current and
# build_dependency.

ZLIB_SOURCE=(zlib_1.2.13.dfsg.orig.tar.bz2 zlib_1.2.13.dfsg-1.debian.tar.xz)
LIBPNG_SOURCE=(libpng1.6_1.6.39.orig.tar.gz libpng1.6_1.6.39-2+deb12u5.debian.tar.xz)
GIFLIB_SOURCE=(giflib_5.2.1.orig.tar.gz giflib_5.2.1-2.5+deb12u1.debian.tar.xz)

# Unpacks the source and its debian/ folder into $out/<name>-source and applies the patches of
# debian/patches/series in order (comment lines skipped, a line's own -pN kept).
unpack_patched_source() { # name orig debian
    local name=$1 source=$out/$1-source
    rm -rf "$source"
    mkdir -p "$source"
    tar -xf "$inputs/$2" -C "$source" --strip-components=1
    tar -xJf "$inputs/$3" -C "$source"
    local patch_line patch_name level
    while read -r patch_line || [ -n "$patch_line" ]; do
        patch_line=${patch_line%%#*}
        [ -n "${patch_line// /}" ] || continue
        read -r patch_name level <<<"$patch_line"
        patch -d "$source" ${level:--p1} --quiet --forward <"$source/debian/patches/$patch_name"
    done <"$source/debian/patches/series"
}

# For the libraries whose own build does not suit: a static library of their C files and their
# headers, built with the same CMake toolchain.
write_static_library_build() { # source-folder library "C files" "headers"
    cat >"$1/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.13)
project($2 C)
add_library($2 STATIC $3)
install(TARGETS $2 ARCHIVE DESTINATION lib)
install(FILES $4 DESTINATION include)
CMAKE
}

# A library whose product is kept while its two inputs are the same files.
image_library_stamp() { stamp_of "$inputs/$1" "$inputs/$2" | tr '\n' ' '; }

build_image_libraries() {
    local stamp
    stamp=$(image_library_stamp "${ZLIB_SOURCE[@]}")
    if ! is_current "$out/zlib.stamp" "$stamp"; then
        unpack_patched_source zlib "${ZLIB_SOURCE[@]}"
        # zlib's own CMake also builds a DLL, from a resource file Debian's source leaves out.
        write_static_library_build "$out/zlib-source" z \
            "adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c
            infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c" "zlib.h zconf.h"
        build_dependency zlib "$out/zlib-source" "$stamp"
    fi

    stamp=$(image_library_stamp "${LIBPNG_SOURCE[@]}")
    if ! is_current "$out/libpng.stamp" "$stamp"; then
        unpack_patched_source libpng "${LIBPNG_SOURCE[@]}"
        build_dependency libpng "$out/libpng-source" "$stamp" \
            -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
            -DCMAKE_FIND_ROOT_PATH="$out/zlib"
    fi

    # giflib has only a Makefile for Unix.
    stamp=$(image_library_stamp "${GIFLIB_SOURCE[@]}")
    if ! is_current "$out/giflib.stamp" "$stamp"; then
        unpack_patched_source giflib "${GIFLIB_SOURCE[@]}"
        write_static_library_build "$out/giflib-source" gif \
            "dgif_lib.c egif_lib.c gif_err.c gif_font.c gif_hash.c gifalloc.c
            openbsd-reallocarray.c quantize.c" "gif_lib.h"
        build_dependency giflib "$out/giflib-source" "$stamp"
    fi
}

# Where the project's CMake finds them.
image_library_prefixes() { echo "$out/zlib;$out/libpng;$out/giflib"; }

# Their licence texts, into the zip's licences folder.
copy_image_library_licences() { # folder
    cp "$out/zlib-source/LICENSE" "$1/zlib.txt"
    cp "$out/libpng-source/LICENSE" "$1/libpng.txt"
    cp "$out/giflib-source/COPYING" "$1/giflib.txt"
}
