# The uninstall target and the Debian package. Included by
# the top-level CMakeLists.txt before its subdirectories; the package itself
# is set up at the end of that file, once every install component is known.
#
# Components, each a package of its own:
#   game   (plumo)        the program, its sounds, the link on the PATH,
#                         desktop entry, metainfo, icons, manual page;
#   audio  (plumo-audio)  the audio output module, which the game and the
#                         programs of hosts load to play sound;
#   qml    (qml6-module-plumo)  the QML module Plumo, what QML programs
#                         need at run time;
#   devel  (plumo-dev)    the libraries' development files, the Designer
#                         plugin and the reference manual.
# plumo and plumo-dev each depend on plumo-audio, never on each other;
# plumo-dev depends on qml6-module-plumo, which depends on neither.

include(GNUInstallDirs)

# --- Uninstall ---------------------------------------------------------------

# Every install notes its component, DESTDIR and prefix (absolute, as CMake's
# install manifest spells it) in the build tree, beside that manifest. The
# uninstall removes the files the manifest names below that prefix
# (Uninstall.cpp).
set(PLUMO_INSTALL_RECORD ${PROJECT_BINARY_DIR}/install_prefix.txt)
install(CODE "set(plumo_record [==[${PLUMO_INSTALL_RECORD}]==])" CODE [[
  # A relative prefix is taken from the working directory, as the manifest
  # does; "" stands for "/".
  set(plumo_prefix "${CMAKE_INSTALL_PREFIX}")
  if(NOT plumo_prefix STREQUAL "" AND NOT IS_ABSOLUTE "${plumo_prefix}")
    set(plumo_prefix "${CMAKE_CURRENT_SOURCE_DIR}/${plumo_prefix}")
  endif()
  file(WRITE "${plumo_record}" "${CMAKE_INSTALL_COMPONENT}\n$ENV{DESTDIR}\n${plumo_prefix}")
]] ALL_COMPONENTS)
add_executable(plumo_uninstall EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/Uninstall.cpp)
set_target_properties(plumo_uninstall PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
add_custom_target(uninstall COMMAND plumo_uninstall ${PLUMO_INSTALL_RECORD} VERBATIM)

# --- The game's licence and change log, where Debian looks for them ----------

set(PLUMO_MAINTAINER "The Plumo developers <plumo@plumo.github.io>")

block()
  # The machine-readable copyright file, with the licence text of LICENSE.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(REGEX MATCH "Permission is hereby granted.*" licence_terms "${licence}")
  string(STRIP "${licence_terms}" licence_terms)
  string(REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
  string(REPLACE "\n" "\n " licence_terms "${licence_terms}")
  string(SUBSTRING ${PLUMO_RELEASE_DATE} 0 4 copyright_year)
  file(WRITE ${PROJECT_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Source: ${PROJECT_HOMEPAGE_URL}

Files: *
Copyright: ${copyright_year} The Plumo developers
License: Expat
 ${licence_terms}
")
  # The change log in Debian's form: one entry for this version. Every
  # package carries the two files.
  execute_process(COMMAND date --utc --rfc-email --date=${PLUMO_RELEASE_DATE}
                  OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE ${PROJECT_BINARY_DIR}/changelog
"plumo (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${PLUMO_MAINTAINER}  ${release_time}
")
  execute_process(COMMAND gzip -9nf changelog WORKING_DIRECTORY ${PROJECT_BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)
  set(packages audio plumo-audio devel plumo-dev)
  if(PLUMO_WITH_QUICK)
    list(APPEND packages qml qml6-module-plumo)
  endif()
  if(PLUMO_BUILD_GAME)
    list(APPEND packages game plumo)
  endif()
  while(packages)
    list(POP_FRONT packages component package)
    install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  endwhile()
endblock()

# --- The package, once every component is known ------------------------------

macro(plumo_package)
  get_cmake_property(plumo_components COMPONENTS)
  set(CPACK_COMPONENTS_ALL)
  foreach(component IN ITEMS game audio qml devel)
    if(component IN_LIST plumo_components)
      list(APPEND CPACK_COMPONENTS_ALL ${component})
    endif()
  endforeach()

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME plumo)
  set(CPACK_PACKAGE_VENDOR "The Plumo developers")
  set(CPACK_PACKAGE_CONTACT ${PLUMO_MAINTAINER})
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_STRIP_FILES ON)
  # The package installs where the build put its paths (the audio module's
  # fixed place among them): the package preset configures /usr.
  set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

  set(CPACK_DEBIAN_GAME_PACKAGE_NAME plumo)
  set(CPACK_DEBIAN_GAME_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
  # Loaded at run time, so not found among the program's libraries: the
  # platform plugin for Wayland desktops, and the audio output module.
  set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS qt6-wayland)
  set(CPACK_COMPONENT_GAME_DEPENDS audio)
  # Qt's own texts (the buttons of the end-of-game message) in the game's
  # languages.
  set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS qt6-translations-l10n)
  # Each package's description starts with its own synopsis.
  set(CPACK_DEBIAN_GAME_DESCRIPTION "falling-block puzzle game
Pieces built of square cells enter at the top of a well of 24 columns by 32
rows and fall one row per tick. Shift and turn them so that they fill whole
rows: every full row vanishes, and removing several rows at once scores more.
The falling speeds up by itself every minute. One window, one player,
keyboard only.")

  set(CPACK_DEBIAN_AUDIO_PACKAGE_NAME plumo-audio)
  set(CPACK_DEBIAN_AUDIO_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_AUDIO_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_AUDIO_DESCRIPTION "audio output module of the Plumo game and board
The module through which the Plumo game, and programs built with its board
and sound player, play their wave files and the beep through the sound
server. Loaded at the first sound, so that a program starts without the
sound server's client libraries.")

  set(CPACK_DEBIAN_QML_PACKAGE_NAME qml6-module-plumo)
  set(CPACK_DEBIAN_QML_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_QML_PACKAGE_SECTION libs)
  # `import Plumo` imports QtQuick too; Debian's Qt installs each QML module
  # as a package of its own. The item reaches Qt Quick's private accessibility
  # classes, which hold only for the Qt release it was built with.
  set(CPACK_DEBIAN_QML_PACKAGE_DEPENDS "qml6-module-qtquick, qt6-declarative-abi (= ${Qt6_VERSION})")
  # Like Debian's other QML modules, installable for several architectures
  # at once: its files lie below the architecture's library folder, but for
  # the copyright and change log, the same on every architecture.
  list(APPEND CPACK_PLUMO_MULTIARCH_SAME qml6-module-plumo)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/MultiArchSame.cmake)
  set(CPACK_DEBIAN_QML_DESCRIPTION "QML module of the Plumo game's board for Qt Quick
The falling-block board of the Plumo game as the QML type Board of the
module Plumo: import Plumo, then Board { rows: 20; columns: 10 }. Pieces
fall down a well, full rows vanish; the program drives it with its own
timer and keys, and reads the score, the rows removed and the next piece
from its properties and signals.")

  set(CPACK_DEBIAN_DEVEL_PACKAGE_NAME plumo-dev)
  set(CPACK_DEBIAN_DEVEL_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_DEVEL_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEVEL_DESCRIPTION "board of the Plumo game for Qt 6 widgets and Qt Quick (development files)
The falling-block board of the game as a Qt widget, plumo::TZarvoStackle,
and as the QML type Board of the module Plumo: static libraries, headers,
the CMake package Plumo, pkg-config files, the Qt Designer plugin and the
reference manual.")
  # Hosts play sound through the audio module, link the QML module's library
  # and build against Qt's development files; the game is not needed.
  set(CPACK_COMPONENT_DEVEL_DEPENDS audio)
  if(qml IN_LIST CPACK_COMPONENTS_ALL)
    list(APPEND CPACK_COMPONENT_DEVEL_DEPENDS qml)
  endif()
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  set(CPACK_DEBIAN_DEVEL_PACKAGE_DEPENDS "qt6-base-dev, qt6-declarative-dev")

  include(CPack)
endmacro()
cmake_language(DEFER CALL plumo_package)
