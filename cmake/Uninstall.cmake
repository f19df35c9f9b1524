# Removes what the last install put in place: every file (or link) that
# install_manifest.txt in BINARY_DIR lists, then the directories left empty,
# up to the prefix, except those that RECORD notes as there before the
# install. Run as: cmake -D BINARY_DIR=... -D RECORD=... -P Uninstall.cmake
cmake_minimum_required(VERSION 3.25)

set(manifest "${BINARY_DIR}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Nothing to uninstall: ${manifest} is missing (it is written by the install)")
endif()
file(STRINGS "${manifest}" files)

set(prefix "")
set(kept)
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" kept)
  list(POP_FRONT kept prefix)
endif()

set(directories)
foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
  cmake_path(GET file PARENT_PATH directory)
  list(APPEND directories "${directory}")
endforeach()
list(REMOVE_DUPLICATES directories)

# Without a record of the prefix, no directory is removed.
if(prefix)
  foreach(directory IN LISTS directories)
    while(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}" AND NOT directory IN_LIST kept)
      cmake_path(IS_PREFIX prefix "${directory}" NORMALIZE below_prefix)
      file(GLOB entries LIST_DIRECTORIES true "${directory}/*" "${directory}/.*")
      if(NOT below_prefix OR directory STREQUAL prefix OR entries)
        break()
      endif()
      message(STATUS "Removing: ${directory}/")
      file(REMOVE_RECURSE "${directory}")
      cmake_path(GET directory PARENT_PATH directory)
    endwhile()
  endforeach()
endif()
file(REMOVE "${RECORD}")
