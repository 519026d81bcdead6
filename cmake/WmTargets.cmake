# Helpers for tests, benchmarks and fuzz targets.

# What every discovered gtest test runs with: SDL's dummy drivers. One value
# a property, as the discovery passes a list's items as arguments of their
# own (a list would eat the properties after it).
set(WM_GTEST_ENV ENVIRONMENT SDL_VIDEODRIVER=dummy ENVIRONMENT_MODIFICATION SDL_AUDIODRIVER=set:dummy)

# wm_add_test_dir(name dir LINK lib... [BACKEND sdl] [FIXTURE]): every .cpp
# in dir becomes one gtest binary "wm_tests_<name>" linked with the libraries
# named (a room's own layer, so a test that reaches above it fails to link)
# and the null backend, or with "BACKEND sdl" the real SDL backend (and SDL
# itself, which such tests drive). Its ctest tests carry the room's name as a
# label. A FIXTURE is built only when asked and has no tests of its own.
function(wm_add_test_dir name dir)
  cmake_parse_arguments(T "FIXTURE" "BACKEND" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(backend wm_platform_null)
  set(extra "")
  if(T_BACKEND STREQUAL "sdl")
    set(backend wm_platform_sdl)
    set(extra PkgConfig::SDL2)
  endif()
  add_executable(wm_tests_${name} ${srcs})
  target_compile_options(wm_tests_${name} PRIVATE ${WM_WARNINGS})
  target_include_directories(wm_tests_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(wm_tests_${name} PRIVATE ${T_LINK} ${extra}
    GTest::gtest GTest::gtest_main GTest::gmock)
  wm_use_backend(wm_tests_${name} ${backend})
  wm_test_paths(wm_tests_${name})
  if(T_FIXTURE)
    set_target_properties(wm_tests_${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  gtest_discover_tests(wm_tests_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${WM_GTEST_ENV} LABELS ${name})
endfunction()

# wm_test_paths(target): the source, build, generated data and run
# directories a test reads, as WM_SOURCE_DIR, WM_BINARY_DIR, WM_GEN_DATA_DIR
# and WM_RUN_DIR.
function(wm_test_paths target)
  target_compile_definitions(${target} PRIVATE
    WM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" WM_BINARY_DIR="${CMAKE_BINARY_DIR}"
    WM_GEN_DATA_DIR="${WM_GEN_DATA_DIR}" WM_RUN_DIR="${WM_RUN_DIR}")
endfunction()
