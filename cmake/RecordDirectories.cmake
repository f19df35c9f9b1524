# Run by the install before it puts anything in place: notes in
# PLUMO_INSTALL_RECORD the prefix and which of PLUMO_USUAL_DIRECTORIES (paths
# or patterns under it) exist already, with their parents, so that
# uninstalling leaves them. A record for the same prefix is kept: a second
# install over the first must not count the first one's directories as
# already there.

function(plumo_record_directories)
  cmake_policy(VERSION 3.25)
  set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  cmake_path(NORMAL_PATH prefix)
  string(REGEX REPLACE "(.)/+$" "\\1" prefix "${prefix}")
  if(EXISTS "${PLUMO_INSTALL_RECORD}")
    file(STRINGS "${PLUMO_INSTALL_RECORD}" recorded LIMIT_COUNT 1)
    if(recorded STREQUAL prefix)
      return()
    endif()
  endif()

  set(existing)
  foreach(pattern IN LISTS PLUMO_USUAL_DIRECTORIES)
    cmake_path(ABSOLUTE_PATH pattern BASE_DIRECTORY "${prefix}" NORMALIZE)
    file(GLOB matches LIST_DIRECTORIES true "${pattern}")
    # The part before any wildcard counts too ("share/man" of "share/man/man*").
    string(REGEX REPLACE "/[^/]*[*?[].*$" "" literal "${pattern}")
    foreach(directory IN LISTS matches literal)
      # The directory and its parents, below the prefix, as far as they exist.
      while(NOT directory STREQUAL prefix)
        cmake_path(IS_PREFIX prefix "${directory}" NORMALIZE below_prefix)
        if(NOT below_prefix)
          break()
        endif()
        if(IS_DIRECTORY "${directory}")
          list(APPEND existing "${directory}")
        endif()
        cmake_path(GET directory PARENT_PATH directory)
      endwhile()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES existing)
  list(JOIN existing "\n" lines)
  file(WRITE "${PLUMO_INSTALL_RECORD}" "${prefix}\n${lines}\n")
endfunction()

plumo_record_directories()
