# What `cmake --install` puts under the prefix: the three programs in bin/
# with qlrpw (the link to qlr that runs the secured cycle), the help
# document that qlr copies onto a drive in share/quill/ (qlr looks for it
# in ../share/quill beside its own bin/), the manual pages, and the README
# with an example drive in the documentation folder. The uninstall
# target takes back what the last install wrote.
include(GNUInstallDirs)

install(TARGETS quill quillpw qlr RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/qlrpw DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/QUILL.HLP DESTINATION ${CMAKE_INSTALL_DATADIR}/quill)
install(FILES ${PROJECT_SOURCE_DIR}/docs/quill.1 ${PROJECT_SOURCE_DIR}/docs/quillpw.1
              ${PROJECT_SOURCE_DIR}/docs/qlr.1 ${PROJECT_SOURCE_DIR}/docs/qlrpw.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/docs/quill.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
