# `cpack -G DEB` in the build folder: a Debian package of what
# `cmake --install` installs, under /usr. Its dependencies come from
# dpkg-shlibdeps where Debian's dpkg-dev (and file) are there, else from
# the list below, which is what the programs link on Debian 12.
# The Maintainer is QUILL_PACKAGE_MAINTAINER (cmake/install_rules.cmake),
# which also signs the changelog's entries.

set(CPACK_PACKAGE_NAME quill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen program menu for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "A text-mode menu of programs: a main page and up to fifteen sub-pages of
entries, each picked by its hot key. The menu writes a batch file and ends;
the start command qlr runs the chosen program and brings the menu back.
Two editions: quill, and quillpw with an owner password and entry passwords.")
set(CPACK_PACKAGE_CONTACT "${QUILL_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Everything `cmake --install` installs, and the lintian overrides.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};quill;ALL;/;${CMAKE_BINARY_DIR};quill;debian;/")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
find_program(QUILL_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(QUILL_FILE_COMMAND file)
if(QUILL_DPKG_SHLIBDEPS AND QUILL_FILE_COMMAND)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libtinfo6 (>= 6)")
endif()

include(CPack)
