# Read by cpack once per generator: the setup program is named apart from the
# zip that holds the same files.
if(CPACK_GENERATOR STREQUAL "NSIS64")
  # A setup program has no top folder of its own: it installs into one.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
