# What `cmake --install` puts under the prefix: the three programs in bin/
# with qlrpw (the link to qlr that runs the secured cycle), the help
# document that qlr copies onto a drive in share/quill/ (qlr looks for it
# in ../share/quill beside its own bin/), the manual pages, and the README,
# the copyright file and the changelog with an example drive in the
# documentation folder. The uninstall target takes back what the last
# install wrote.
include(GNUInstallDirs)

install(TARGETS quill quillpw qlr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/qlrpw DESTINATION ${CMAKE_INSTALL_BINDIR})
# strip (and --strip, and the package's stripping) keeps .comment, the
# compilers' names that the start files and the static C++ runtime bring:
# it goes from every installed program.
install(CODE "
  foreach(program quill quillpw qlr)
    set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" -R .comment \"\${installed}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"objcopy -R .comment failed on \${installed}\")
    endif()
  endforeach()")
install(FILES ${PROJECT_SOURCE_DIR}/docs/QUILL.HLP DESTINATION ${CMAKE_INSTALL_DATADIR}/quill)

# The manual pages and the changelog, their version filled in from
# project(), gzipped as Debian ships them (-n: no name or time stamp, so the
# same page gives the same bytes).
set(QUILL_MANUAL_PAGES quill.1 quillpw.1 qlr.1 qlrpw.1 quill.5)
set(QUILL_PAGES_DIR ${CMAKE_BINARY_DIR}/man)
set(gzipped "")
set(QUILL_PACKAGE_MAINTAINER "QUILL developers <quill@example.org>"
    CACHE STRING "The Maintainer field of the Debian package, and of its changelog's entries")
foreach(page IN LISTS QUILL_MANUAL_PAGES ITEMS changelog)
  if(page STREQUAL "changelog")
    set(configured ${CMAKE_BINARY_DIR}/changelog)
  else()
    set(configured ${QUILL_PAGES_DIR}/${page})
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/docs/${page} ${configured} @ONLY)
  add_custom_command(
    OUTPUT ${configured}.gz
    COMMAND gzip -n -9 -f -k ${configured}
    DEPENDS ${configured}
    VERBATIM)
  list(APPEND gzipped ${configured}.gz)
endforeach()
add_custom_target(gzipped_documents ALL DEPENDS ${gzipped})
foreach(page IN LISTS QUILL_MANUAL_PAGES)
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${QUILL_PAGES_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/copyright
              ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Only the package carries the checker's overrides (cmake/debian_package.cmake
# adds this component to what cpack installs).
install(FILES ${PROJECT_SOURCE_DIR}/docs/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quill
        COMPONENT debian EXCLUDE_FROM_ALL)

# The example drive: the demo menu of `make demo` as the build writes it
# afresh, never build/demo, which keeps whatever was changed in the demo.
# Its help document is left out: qlr copies the installed one on first use.
set(QUILL_EXAMPLE_DRIVE ${CMAKE_BINARY_DIR}/example/demo)
add_custom_command(
  OUTPUT ${QUILL_EXAMPLE_DRIVE}/QUILL/QUILL.DAT
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUILL_EXAMPLE_DRIVE}
  COMMAND quill_demo_menu ${QUILL_EXAMPLE_DRIVE} ${PROJECT_SOURCE_DIR}/docs/QUILL.HLP
  DEPENDS quill_demo_menu ${PROJECT_SOURCE_DIR}/docs/QUILL.HLP
  COMMENT "Writing the example drive into ${QUILL_EXAMPLE_DRIVE}"
  VERBATIM)
add_custom_target(example_drive ALL DEPENDS ${QUILL_EXAMPLE_DRIVE}/QUILL/QUILL.DAT)
install(DIRECTORY ${QUILL_EXAMPLE_DRIVE} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        PATTERN QUILL.HLP EXCLUDE)

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DOWNED=${CMAKE_INSTALL_DATADIR}/quill,${CMAKE_INSTALL_DOCDIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the files of the last install"
  VERBATIM)
