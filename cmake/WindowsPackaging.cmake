# The game for Windows as players install it: a 64-bit installer (NSIS) and
# a zip of the same files, runnable from any folder. Included by the
# top-level CMakeLists.txt of a Windows build in place of the Debian
# packaging; the rules are made at the end of that file, once every target
# is known.
#
# Layout below the prefix, as Qt's own on Windows: bin/ holds the program,
# its sound files, the audio output module, the DLLs it needs and qt.conf;
# plugins/ holds Qt's plugins. The installer and the
# zip hold the components game, audio and runtime (Qt's and MinGW's files).

include(GNUInstallDirs)

# Qt's plugins that the programs load: the platform, the style of the
# system's own controls, the offscreen platform (headless runs, tests).
set(PLUMO_WINDOWS_QT_PLUGINS
    Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin Qt6::QOffscreenIntegrationPlugin)

# The file of an imported target in the Release configuration.
function(plumo_imported_file target variable)
  get_target_property(file ${target} IMPORTED_LOCATION_RELEASE)
  if(NOT file)
    get_target_property(file ${target} IMPORTED_LOCATION)
  endif()
  set(${variable} ${file} PARENT_SCOPE)
endfunction()

function(plumo_windows_runtime)
  set(scanned $<TARGET_FILE:plumo> $<TARGET_FILE:plumo_audio>)
  foreach(plugin IN LISTS PLUMO_WINDOWS_QT_PLUGINS)
    if(NOT TARGET ${plugin})
      continue()
    endif()
    plumo_imported_file(${plugin} file)
    get_target_property(type ${plugin} QT_PLUGIN_TYPE)
    install(FILES ${file} DESTINATION plugins/${type} COMPONENT runtime)
    list(APPEND scanned ${file})
  endforeach()
  # The DLLs that all of these need, found by CMake's scan of their imports
  # in Qt's bin/ and MinGW's run-time.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
  cmake_path(GET libgcc PARENT_PATH gcc_runtime)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                  OUTPUT_VARIABLE winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
  cmake_path(GET winpthread PARENT_PATH winpthread_directory)
  set(directories ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${gcc_runtime} ${winpthread_directory})
  install(CODE "
    set(plumo_files \"${scanned}\")
    set(plumo_directories \"${directories}\")
    set(plumo_objdump \"${CMAKE_OBJDUMP}\")
    set(plumo_strip \"${CMAKE_STRIP}\")
    set(plumo_destination \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WindowsRuntimeDependencies.cmake\")
  " COMPONENT runtime)

  # Qt finds its plugins through the prefix that qt.conf names, from bin/
  file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = ..\n")
  install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
endfunction()

macro(plumo_windows_package)
  plumo_windows_runtime()

  set(CPACK_GENERATOR NSIS ZIP)
  set(CPACK_PACKAGE_NAME Plumo)
  set(CPACK_PACKAGE_VENDOR "The Plumo developers")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A falling-block puzzle game")
  set(CPACK_PACKAGE_FILE_NAME Plumo-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Plumo)
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_COMPONENTS_ALL game audio runtime)
  # One installer and one zip with these three, no choice of parts.
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  # The zip's files in a folder of their own; the installer's straight in
  # the folder the player picks.
  file(WRITE ${PROJECT_BINARY_DIR}/CPackOptions.cmake
       "if(CPACK_GENERATOR STREQUAL ZIP)\n  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)\nendif()\n")
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackOptions.cmake)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENT_GAME_REQUIRED ON)
  set(CPACK_COMPONENT_AUDIO_REQUIRED ON)
  set(CPACK_COMPONENT_RUNTIME_REQUIRED ON)
  set(CPACK_COMPONENT_GAME_DISPLAY_NAME "Plumo")
  set(CPACK_COMPONENT_AUDIO_HIDDEN ON)
  set(CPACK_COMPONENT_RUNTIME_HIDDEN ON)

  # A 64-bit installer into the 64-bit Program Files: Qt 6 runs on 64-bit
  # Windows only. CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS "-XTarget amd64-unicode"
  # would say so, but CMake 3.25's CPack splits its pre-arguments at every
  # space, quoted or not, and makensis stops on a Target without its value:
  # CMake's own installer script with the target after its first line (a
  # comment behind a byte order mark) instead.
  file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in nsis_template)
  string(FIND "${nsis_template}" "\n" first_line_end)
  string(SUBSTRING "${nsis_template}" 0 ${first_line_end} first_line)
  string(SUBSTRING "${nsis_template}" ${first_line_end} -1 rest)
  file(WRITE ${PROJECT_BINARY_DIR}/nsis/NSIS.template.in "${first_line}\nTarget amd64-unicode${rest}")
  set(CPACK_MODULE_PATH ${PROJECT_BINARY_DIR}/nsis)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_PACKAGE_NAME Plumo)
  set(CPACK_NSIS_DISPLAY_NAME Plumo)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/app/icons/plumo.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/app/icons/plumo.ico)
  set(CPACK_NSIS_INSTALLED_ICON_NAME ${CMAKE_INSTALL_BINDIR}\\\\plumo.exe)
  set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # The Start menu entry.
  set(CPACK_PACKAGE_EXECUTABLES plumo Plumo)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${CMAKE_INSTALL_BINDIR})
  set(CPACK_NSIS_MUI_FINISHPAGE_RUN plumo.exe)

  include(CPack)
endmacro()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL plumo_windows_package)
