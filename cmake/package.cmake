# The Debian package: `scripts/package` builds it with `cpack -G DEB` in build-package/.
set(CPACK_PACKAGE_NAME quill4410-editor)
set(CPACK_PACKAGE_VENDOR "QUILL4410 editor developers")
set(CPACK_PACKAGE_CONTACT "QUILL4410 editor developers <quill4410-editor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configuration editor for QUILL4410 gaming mice")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads and writes the configuration of a gaming mouse built on the QUILL4410 controller:\n"
    "buttons, CPI levels, rapid fire, macros, lighting and the desktop's pointer settings.\n"
    "Comes with quill4410-editor (the window) and quill4410ctl (the command line).")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (Qt, hidapi, X11, the C++ runtime) become the dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GNOME's settings tool applies the pointer settings on a GNOME desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libglib2.0-bin")
set(CPACK_GENERATOR DEB)
include(CPack)
