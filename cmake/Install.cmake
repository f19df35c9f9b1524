# The libraries' development files, install component devel: the static
# libraries and the Qt Quick library's link, their public headers (each
# library's FILE_SET HEADERS, and only those), the CMake package Plumo with
# its components board, sound and quick (Plumo::board, Plumo::sound,
# Plumo::quick and what they bring along), and pkg-config files for hosts
# built without CMake. Included by the top-level CMakeLists.txt when
# PLUMO_INSTALL is on.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PLUMO_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Plumo)
# One export set per component; sound stands on the board's platform layer.
install(TARGETS plumo_graphics plumo_platform plumo_engine plumo_board EXPORT PlumoBoardTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT devel
        FILE_SET HEADERS COMPONENT devel)
install(TARGETS plumo_sound EXPORT PlumoSoundTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT devel
        FILE_SET HEADERS COMPONENT devel)
# The sound file maker, for plumo_wave_files() in hosts (Plumo::make_waves).
install(TARGETS plumo_make_waves EXPORT PlumoSoundTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/plumo COMPONENT devel)
set(export_sets Board Sound)
if(PLUMO_WITH_QUICK)
  list(APPEND export_sets Quick)  # installed by quick/
endif()
foreach(set IN LISTS export_sets)
  install(EXPORT Plumo${set}Targets NAMESPACE Plumo:: DESTINATION ${PLUMO_PACKAGE_DIR} COMPONENT devel)
endforeach()

# The audio module is installed with the component audio, beside the game
# and for hosts alike; the package defines Plumo::audio itself when the
# module is there, so that the development files stand alone.
if(NOT PLUMO_WITH_QUICK)
  set(PLUMO_QML_DIR ${CMAKE_INSTALL_LIBDIR}/qt6/qml)
endif()
set(PLUMO_AUDIO_FILE ${CMAKE_SHARED_MODULE_PREFIX}plumo_audio${CMAKE_SHARED_MODULE_SUFFIX})
# The QML module's library as the package qml6-module-plumo installs it: on
# Windows in bin/, where Qt keeps its own modules' DLLs (Windows looks for a
# plugin's DLLs beside the program and on the PATH, not beside the plugin).
if(WIN32)
  set(PLUMO_QUICK_LIBRARY ${CMAKE_INSTALL_BINDIR}/plumo_quick${CMAKE_SHARED_LIBRARY_SUFFIX})
else()
  set(PLUMO_QUICK_LIBRARY ${PLUMO_QML_DIR}/Plumo/${CMAKE_SHARED_LIBRARY_PREFIX}plumo_quick${CMAKE_SHARED_LIBRARY_SUFFIX}.${PROJECT_VERSION_MAJOR})
endif()
configure_package_config_file(cmake/PlumoConfig.cmake.in ${PROJECT_BINARY_DIR}/PlumoConfig.cmake
                              INSTALL_DESTINATION ${PLUMO_PACKAGE_DIR} PATH_VARS PLUMO_QML_DIR PLUMO_AUDIO_DIR PLUMO_QUICK_LIBRARY)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PlumoConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PlumoConfig.cmake ${PROJECT_BINARY_DIR}/PlumoConfigVersion.cmake
              sound/PlumoSound.cmake sound/PlumoAudioModuleFound.cpp
        DESTINATION ${PLUMO_PACKAGE_DIR} COMPONENT devel)

# pkg-config: plumo-board (the widget), plumo-sound (the player) and
# plumo-quick (the library of the QML module). Paths relative to the file,
# so that an unpacked or moved prefix works.
set(PLUMO_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH pc_to_prefix ${CMAKE_INSTALL_PREFIX}/${PLUMO_PKGCONFIG_DIR} ${CMAKE_INSTALL_PREFIX})
set(PLUMO_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
string(REGEX REPLACE "/$" "" PLUMO_PC_PREFIX "${PLUMO_PC_PREFIX}")
set(CMAKE_DL_LIBS_FLAG)
foreach(library IN LISTS CMAKE_DL_LIBS)
  string(APPEND CMAKE_DL_LIBS_FLAG " -l${library}")
endforeach()
set(pc_files plumo-board plumo-sound)
if(PLUMO_WITH_QUICK)
  list(APPEND pc_files plumo-quick)
endif()
foreach(name IN LISTS pc_files)
  configure_file(cmake/${name}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc DESTINATION ${PLUMO_PKGCONFIG_DIR} COMPONENT devel)
endforeach()
