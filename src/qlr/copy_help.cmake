# Copies the help document beside the programs when the source tree has
# one; run at every build, it writes only when the copy differs.
if(EXISTS "${SOURCE}")
  configure_file("${SOURCE}" "${TARGET}" COPYONLY)
endif()
