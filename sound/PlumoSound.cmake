# Sound beside a program: the audio output module and the game's two sound
# files.
#
#   plumo_audio_module(<target> [DESTINATION <dir>])
#
#     Copies the audio output module into the directory where the executable
#     <target> is built (its real output directory, so per configuration
#     under a multi-configuration generator), where the sound call finds it.
#     With DESTINATION, also installs it to <dir>, which is to be the
#     directory <target> is installed to. An installed program needs no
#     DESTINATION when Plumo itself is installed: after the program's own
#     directory, the sound call looks where find_package(Plumo) found the
#     module when the program was built, or, with Plumo taken in by
#     add_subdirectory, where Plumo installs it (<libdir>/plumo).
#     Does nothing when Plumo was built without sound (PLUMO_WITH_SOUND OFF):
#     then every sound is silent, with one warning.
#
#   plumo_wave_files(<target> [DESTINATION <dir>])
#
#     Makes the game's two sound files in the directory where the executable
#     <target> is built, so that the program finds them in its own
#     directory; with DESTINATION, also installs them to <dir>. Their names
#     are in PLUMO_LINE_DONE_WAVE ("Line Done.wav", a chime for full rows)
#     and PLUMO_GAME_OVER_WAVE ("Game Over.wav", for the end of a game).
#
# For example:
#
#   add_executable(mygame main.cpp)
#   target_link_libraries(mygame PRIVATE Plumo::board Plumo::sound)
#   plumo_audio_module(mygame)
#   plumo_wave_files(mygame DESTINATION ${CMAKE_INSTALL_BINDIR})
#
# This file uses nothing of the project but two targets, so that it works
# both in Plumo's build tree, where they are aliases, and from an installed
# package, which must define them before it includes this file:
#
#   Plumo::audio       the audio output module, a MODULE library (plumo_audio,
#                      EXPORT_NAME audio), with its installed location; left
#                      undefined when Plumo was built without sound.
#   Plumo::make_waves  the program that writes the two sound files under the
#                      names it is given into a directory (plumo_make_waves,
#                      EXPORT_NAME make_waves).

include_guard(GLOBAL)

# The names of the game's two sound files, here and nowhere else.
set(PLUMO_LINE_DONE_WAVE "Line Done.wav" CACHE INTERNAL "The sound file of full rows")
set(PLUMO_GAME_OVER_WAVE "Game Over.wav" CACHE INTERNAL "The sound file of the end of a game")

# $<TARGET_FILE_DIR:...> must add no dependency on the target: the copies
# below are made before the target is built.
cmake_policy(SET CMP0112 NEW)

function(plumo_audio_module target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION" "")
  if(NOT TARGET Plumo::audio)
    return()
  endif()
  set(directory $<TARGET_FILE_DIR:${target}>)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_audio_module-$<CONFIG>.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Plumo::audio> ${directory}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS Plumo::audio
    COMMENT "Putting the audio output module beside ${target}"
    VERBATIM)
  add_custom_target(${target}_audio_module DEPENDS ${stamp})
  add_dependencies(${target} ${target}_audio_module)
  if(arg_DESTINATION)
    install(FILES $<TARGET_FILE:Plumo::audio> DESTINATION ${arg_DESTINATION})
  endif()
endfunction()

function(plumo_wave_files target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION" "")
  # A cross build of Plumo's own tree runs the maker built for the build
  # machine (cmake/HostTools.cmake).
  if(PLUMO_HOST_MAKE_WAVES)
    set(make_waves ${PLUMO_HOST_MAKE_WAVES})
  elseif(TARGET Plumo::make_waves)
    set(make_waves Plumo::make_waves)
  else()
    message(FATAL_ERROR "plumo_wave_files(${target}): the target Plumo::make_waves is not defined")
  endif()
  set(directory $<TARGET_FILE_DIR:${target}>)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_wave_files-$<CONFIG>.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${directory}
    COMMAND ${make_waves} ${directory} ${PLUMO_LINE_DONE_WAVE} ${PLUMO_GAME_OVER_WAVE}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${make_waves}
    COMMENT "Making the sound files of ${target}"
    VERBATIM)
  add_custom_target(${target}_wave_files DEPENDS ${stamp})
  add_dependencies(${target} ${target}_wave_files)
  if(arg_DESTINATION)
    install(FILES "${directory}/${PLUMO_LINE_DONE_WAVE}" "${directory}/${PLUMO_GAME_OVER_WAVE}"
            DESTINATION ${arg_DESTINATION})
  endif()
endfunction()
