# Run by cpack once the packages are made (CPACK_POST_BUILD_SCRIPTS): marks
# each package named in CPACK_PLUMO_MULTIARCH_SAME "Multi-Arch: same", a field
# that CPack's DEB generator of CMake 3.25 cannot write. The package is unpacked,
# the field added to its control file, and the package made again from it;
# its files stay as they were.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  cmake_path(GET deb FILENAME name)
  string(REGEX REPLACE "_.*" "" package "${name}")
  if(NOT package IN_LIST CPACK_PLUMO_MULTIARCH_SAME)
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/multiarch/${package}")
  file(REMOVE_RECURSE "${tree}")
  file(MAKE_DIRECTORY "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  if(NOT control MATCHES "(^|\n)Multi-Arch:")
    string(REGEX REPLACE "(^|\n)Package:" "\\1Multi-Arch: same\nPackage:" control "${control}")
    file(WRITE "${tree}/DEBIAN/control" "${control}")
  endif()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${deb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
