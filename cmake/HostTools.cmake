# In a cross build, the programs that the build runs are built for the build
# machine when configuring (cmake/host-tools), with its own compiler and Qt:
#   PLUMO_HOST_MAKE_WAVES   writes the game's sound files
#   PLUMO_HOST_ICON_PIXELS  writes the window icon's pixels
#   PLUMO_HOST_XWD_PROBE    reads window dumps for the end-to-end tests
#   host-tools/first_frame  with the benchmarks: the start-up observer that
#                           bench/windows.sh runs
include_guard(GLOBAL)
if(NOT CMAKE_CROSSCOMPILING)
  return()
endif()
set(host_tools ${PROJECT_BINARY_DIR}/host-tools)
# Host builds must not see the cross toolchain's settings.
set(clean_environment ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CMAKE_TOOLCHAIN_FILE
    --unset=CMAKE_PREFIX_PATH)
execute_process(COMMAND ${clean_environment} ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/host-tools
                        -B ${host_tools} -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=Release
                        -DPLUMO_HOST_FIRST_FRAME=${PLUMO_BUILD_BENCHMARKS}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${clean_environment} ${CMAKE_COMMAND} --build ${host_tools}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(PLUMO_HOST_MAKE_WAVES ${host_tools}/plumo_make_waves)
set(PLUMO_HOST_ICON_PIXELS ${host_tools}/plumo_icon_pixels)
set(PLUMO_HOST_XWD_PROBE ${host_tools}/xwd_probe)
# A change of their sources configures again, which builds them again.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/sound/MakeWaves.cpp ${PROJECT_SOURCE_DIR}/sound/Wave.cpp
    ${PROJECT_SOURCE_DIR}/sound/Wave.h ${PROJECT_SOURCE_DIR}/app/icon_pixels.cpp
    ${PROJECT_SOURCE_DIR}/tests/e2e/xwd_probe.cpp ${PROJECT_SOURCE_DIR}/bench/first_frame.cpp)
