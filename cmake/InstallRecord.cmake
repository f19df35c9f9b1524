# The install's record for the uninstall target (plumo_uninstall, from
# Uninstall.cpp), in PLUMO_INSTALL_RECORD: the prefix; the usual directories
# (PLUMO_USUAL_DIRECTORIES, paths or patterns under the prefix) that were
# there, with their parents, before the first install into it; every file
# that the installs into it put in place. One entry a line, "<kind> <length
# in bytes> <path>", so that a path may hold any character: the install
# manifest's one path a line, and CMake's lists, cannot hold a newline or a
# ";". Paths are absolute, DESTDIR included.
#
# The install calls plumo_record_directories() before it puts anything in
# place and plumo_record_files() at its end.
cmake_policy(VERSION 3.25)

function(plumo_record_entry kind path)
  string(LENGTH "${path}" length)
  file(APPEND "${PLUMO_INSTALL_RECORD}" "${kind} ${length} ${path}\n")
endfunction()

# The prefix as the install manifest spells it ("" for "/").
function(plumo_manifest_prefix out)
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  if(NOT prefix STREQUAL "" AND NOT IS_ABSOLUTE "${prefix}")
    cmake_path(ABSOLUTE_PATH prefix NORMALIZE)
  endif()
  set(${out} "${prefix}" PARENT_SCOPE)
endfunction()

# Where PATH, as the install manifest spells it, lies on disk: DESTDIR in
# front, "." and ".." resolved as the uninstall expects.
function(plumo_on_disk path out)
  set(path "$ENV{DESTDIR}${path}")
  cmake_path(ABSOLUTE_PATH path NORMALIZE)
  string(REGEX REPLACE "(.)/+$" "\\1" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Notes the directories along PATTERN below BASE that exist; a component with
# wildcards stands for every subdirectory of its own name that it matches.
# Paths are never taken as patterns, nor lists: they may hold any character.
function(plumo_record_existing base pattern)
  string(FIND "${pattern}" "/" slash)
  if(slash EQUAL -1)
    set(name "${pattern}")
    set(rest "")
  else()
    string(SUBSTRING "${pattern}" 0 ${slash} name)
    math(EXPR slash "${slash} + 1")
    string(SUBSTRING "${pattern}" ${slash} -1 rest)
  endif()
  if(name MATCHES "[*?[]")
    # Each name ends with "/", which no name holds.
    execute_process(COMMAND find -H "${base}" -mindepth 1 -maxdepth 1 -type d -name "${name}" -printf "%f/"
                    OUTPUT_VARIABLE names ERROR_QUIET)
  else()
    set(names "${name}/")
  endif()
  while(NOT names STREQUAL "")
    string(FIND "${names}" "/" end)
    string(SUBSTRING "${names}" 0 ${end} name)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${names}" ${end} -1 names)
    set(directory "${base}/${name}")
    if(IS_DIRECTORY "${directory}" AND NOT IS_SYMLINK "${directory}")
      plumo_record_entry(existing "${directory}")
      if(NOT rest STREQUAL "")
        plumo_record_existing("${directory}" "${rest}")
      endif()
    endif()
  endwhile()
endfunction()

# Starts the record with the prefix and the usual directories there now. A
# record for the same prefix is kept: a second install over the first must
# not count the first one's directories as already there.
function(plumo_record_directories)
  plumo_manifest_prefix(prefix)
  plumo_on_disk("${prefix}/" prefix)
  # file(INSTALL) takes a "\" for "/" when it makes directories, and so
  # makes them outside the prefix.
  string(FIND "${prefix}" "\\" backslash)
  if(NOT backslash EQUAL -1)
    message(FATAL_ERROR "Refusing to install into \"${prefix}\": CMake's install takes the \"\\\" in it "
                        "for \"/\" and would make directories outside it. Choose a prefix without one.")
  endif()
  string(LENGTH "${prefix}" length)
  set(header "prefix ${length} ${prefix}\n")
  string(LENGTH "${header}" header_length)
  if(EXISTS "${PLUMO_INSTALL_RECORD}")
    file(READ "${PLUMO_INSTALL_RECORD}" recorded LIMIT ${header_length})
    if(recorded STREQUAL header)
      return()
    endif()
  endif()
  file(WRITE "${PLUMO_INSTALL_RECORD}" "${header}")
  foreach(pattern IN LISTS PLUMO_USUAL_DIRECTORIES)
    plumo_record_existing("${prefix}" "${pattern}")
  endforeach()
endfunction()

# Adds the files of this install: CMAKE_INSTALL_MANIFEST_FILES, whose paths
# are joined with ";". A path may hold ";" too, so an entry under the prefix
# ends at the first ";" after the prefix (the project's own file names hold
# none); anything else ends at the next ";" and is refused by the uninstall
# if it lies outside the prefix.
function(plumo_record_files)
  plumo_manifest_prefix(prefix)
  string(LENGTH "${prefix}/" prefix_length)
  set(rest "${CMAKE_INSTALL_MANIFEST_FILES}")
  while(NOT rest STREQUAL "")
    set(skip 0)
    string(SUBSTRING "${rest}" 0 ${prefix_length} head)
    if(head STREQUAL "${prefix}/")
      set(skip ${prefix_length})
    endif()
    string(SUBSTRING "${rest}" ${skip} -1 tail)
    string(FIND "${tail}" ";" end)
    if(end EQUAL -1)
      set(file "${rest}")
      set(rest "")
    else()
      math(EXPR end "${skip} + ${end}")
      string(SUBSTRING "${rest}" 0 ${end} file)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${rest}" ${end} -1 rest)
    endif()
    plumo_on_disk("${file}" file)
    plumo_record_entry(file "${file}")
  endwhile()
endfunction()
