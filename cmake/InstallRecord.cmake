# The install's record for the uninstall target, kept by plumo_install_record
# (InstallRecord.cpp, which describes it) as the install goes: at its start,
# the prefix as the kernel resolves it and which of the directories that the
# install rules name are there already; after each step, the files it put in
# place and the directories it made. So a failed install can be undone too,
# and every install of the build tree adds to the one record.
#
# The install script sets the global properties PLUMO_INSTALL_RECORD (the
# record) and PLUMO_INSTALL_RECORDER (the program), includes this file and
# calls plumo_record_begin() before it puts anything in place, and
# plumo_record_files() at its end.
cmake_policy(VERSION 3.25)

# The prefix as the install manifest spells it: a relative one from the
# working directory, as file(INSTALL) takes it; "" for "/".
function(plumo_manifest_prefix out)
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  if(NOT prefix STREQUAL "" AND NOT IS_ABSOLUTE "${prefix}")
    set(prefix "${CMAKE_CURRENT_SOURCE_DIR}/${prefix}")
  endif()
  set(${out} "${prefix}" PARENT_SCOPE)
endfunction()

# The directories below the prefix that the install rules of the build tree
# name, as CMake wrote them into the install scripts from SCRIPT down: every
# rule's destination and, where a rule installs a directory, the directories
# it brings. Paths of the project's own layout, so none holds a ";".
function(plumo_install_destinations script out)
  set(scripts "${script}")
  set(destinations)
  set(rule_start "file\\(INSTALL DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}/?([^\"]*)\"")
  while(scripts)
    list(POP_FRONT scripts script)
    file(READ "${script}" text)
    string(REGEX MATCHALL "include\\(\"[^\"]*/cmake_install\\.cmake\"\\)" includes "${text}")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^include\\(\"(.*)\"\\)$" "\\1" include "${include}")
      list(APPEND scripts "${include}")
    endforeach()
    string(REGEX MATCHALL "${rule_start}" rules "${text}")
    foreach(rule IN LISTS rules)
      string(REGEX REPLACE "^${rule_start}$" "\\1" destination "${rule}")
      list(APPEND destinations "${destination}")
    endforeach()
    # A directory's contents: its own name below the destination (unless it
    # ends with "/") and the directories in it.
    string(REGEX MATCHALL "${rule_start} TYPE DIRECTORY [^\"]*FILES[ \n]+(\"[^\"]*\"[ \n]*)+" rules "${text}")
    foreach(rule IN LISTS rules)
      string(REGEX MATCH "^${rule_start}" destination "${rule}")
      set(destination "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "^.* FILES" "" sources "${rule}")
      string(REGEX MATCHALL "\"[^\"]*\"" sources "${sources}")
      foreach(source IN LISTS sources)
        string(REGEX REPLACE "^\"(.*)\"$" "\\1" source "${source}")
        set(base "${destination}")
        if(NOT source MATCHES "/$")
          cmake_path(GET source FILENAME name)
          set(base "${destination}/${name}")
        endif()
        list(APPEND destinations "${base}")
        file(GLOB_RECURSE inside LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
        foreach(path IN LISTS inside)
          if(IS_DIRECTORY "${source}/${path}")
            list(APPEND destinations "${base}/${path}")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES destinations)
  set(${out} "${destinations}" PARENT_SCOPE)
endfunction()

function(plumo_record_begin script)
  plumo_manifest_prefix(prefix)
  # file(INSTALL) takes a "\" for "/" when it makes directories, and so
  # makes them outside the prefix.
  string(FIND "$ENV{DESTDIR}${prefix}" "\\" backslash)
  if(NOT backslash EQUAL -1)
    message(FATAL_ERROR "Refusing to install into \"$ENV{DESTDIR}${prefix}\": CMake's install takes the \"\\\" in "
                        "it for \"/\" and would make directories outside it. Choose a prefix without one.")
  endif()
  get_property(record GLOBAL PROPERTY PLUMO_INSTALL_RECORD)
  get_property(recorder GLOBAL PROPERTY PLUMO_INSTALL_RECORDER)
  if(NOT EXISTS "${recorder}")
    message(FATAL_ERROR "Build the project before installing it: ${recorder}, which keeps the install's "
                        "record for the uninstall, is missing.")
  endif()
  plumo_install_destinations("${script}" destinations)
  execute_process(COMMAND "${recorder}" begin "${record}" "${prefix}" ${destinations} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Nothing was installed: the install's record could not be started.")
  endif()
  set_property(GLOBAL PROPERTY PLUMO_RECORDED_LENGTH 0)
  variable_watch(CMAKE_INSTALL_MANIFEST_FILES plumo_record_watch)
endfunction()

# Each file(INSTALL) sets the manifest when it ends, also when it fails.
function(plumo_record_watch variable access)
  if(access STREQUAL "MODIFIED_ACCESS")
    plumo_record_files()
  endif()
endfunction()

# Notes the files that the manifest gained since the last time, and the
# directories made meanwhile.
function(plumo_record_files)
  get_property(record GLOBAL PROPERTY PLUMO_INSTALL_RECORD)
  get_property(recorder GLOBAL PROPERTY PLUMO_INSTALL_RECORDER)
  get_property(recorded GLOBAL PROPERTY PLUMO_RECORDED_LENGTH)
  string(LENGTH "${CMAKE_INSTALL_MANIFEST_FILES}" length)
  string(SUBSTRING "${CMAKE_INSTALL_MANIFEST_FILES}" ${recorded} -1 added)
  file(WRITE "${record}.manifest" "${added}")
  plumo_manifest_prefix(prefix)
  execute_process(COMMAND "${recorder}" files "${record}" "${prefix}" "${record}.manifest" RESULT_VARIABLE result)
  file(REMOVE "${record}.manifest")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The install stops here: what it put in place could not be noted in ${record}.")
  endif()
  set_property(GLOBAL PROPERTY PLUMO_RECORDED_LENGTH ${length})
endfunction()
