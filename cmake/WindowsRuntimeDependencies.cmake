# Run at install time by the Windows packaging: installs into the folder
# plumo_destination the DLLs that plumo_files need, found in
# plumo_directories (Qt's bin/ and MinGW's run-time), read with plumo_objdump;
# Windows' own DLLs stay out. Strips them when the install strips.
cmake_policy(PUSH)
cmake_policy(VERSION 3.25)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${plumo_objdump})

# CMake's scan lowers the names it reads (Windows does not tell case apart)
# and looks for them so: on Linux Qt6Core.dll stays unresolved. Such names
# are matched here without case, and what those files need is scanned next.
set(dlls)
foreach(directory IN LISTS plumo_directories)
  file(GLOB in_directory LIST_DIRECTORIES false "${directory}/*.dll")
  list(APPEND dlls ${in_directory})
endforeach()
set(found)
set(scan ${plumo_files})
while(scan)
  file(GET_RUNTIME_DEPENDENCIES
       LIBRARIES ${scan}
       DIRECTORIES ${plumo_directories}
       PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
       RESOLVED_DEPENDENCIES_VAR resolved
       UNRESOLVED_DEPENDENCIES_VAR unresolved)
  list(APPEND found ${resolved})
  set(scan)
  foreach(name IN LISTS unresolved)
    foreach(dll IN LISTS dlls)
      cmake_path(GET dll FILENAME dll_name)
      string(TOLOWER "${dll_name}" dll_name)
      if(dll_name STREQUAL name AND NOT dll IN_LIST found)
        list(APPEND found ${dll})
        list(APPEND scan ${dll})
      endif()
    endforeach()
  endforeach()
endwhile()
list(REMOVE_DUPLICATES found)
# Ours are installed by their own rules.
list(FILTER found EXCLUDE REGEX "/libplumo[^/]*$")

file(INSTALL ${found} DESTINATION "${plumo_destination}")
if(CMAKE_INSTALL_DO_STRIP)
  foreach(dll IN LISTS found)
    cmake_path(GET dll FILENAME dll_name)
    execute_process(COMMAND ${plumo_strip} --strip-unneeded "${plumo_destination}/${dll_name}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
cmake_policy(POP)
