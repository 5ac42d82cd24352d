# `cpack -G DEB` in the build folder makes a Debian package of what `cmake --install` puts in
# place: the program, its desktop entry, icons, metainfo, udev rule, copyright and changelog.
set(CPACK_PACKAGE_NAME lumastrand)
set(CPACK_PACKAGE_VENDOR "The LumaStrand Sequencer developers")
set(CPACK_PACKAGE_CONTACT "LumaStrand maintainers <maintainers@example.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://example.com/lumastrand)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "light sequence editor for the USB LumaStrand")
# Debian's extended description: lines under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "\
Edits the 76-step light sequences of the USB LumaStrand, a small USB light
with eight RGB LEDs, with the mouse; uploads them into the device, downloads
them from it, plays them there and keeps them in text files. lumastrandctl
does the same from the command line, for scripts and timers.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# dpkg-shlibdeps names every library the programs link (Qt, hidapi, libxcb1, giflib and libpng for the pictures), with its version;
# only fonts-wine is named here: it brings Tahoma, the face the window is laid out for (without
# it the slot numbers run together).
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-wine)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# qt6-wayland lets the editor run natively on Wayland desktops instead of through XWayland;
# the tool's completion file does nothing without bash-completion.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
