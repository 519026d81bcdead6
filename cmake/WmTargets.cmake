# Helpers for tests, benchmarks and fuzz targets.

# wm_add_test_dir(name dir [sdl]): every .cpp in dir becomes one gtest
# binary "wm_tests_<name>" linked against every layer and the null backend, or
# with "sdl" against the real SDL backend (and SDL itself, which such tests
# drive; the null backend's test support is not linked then).
function(wm_add_test_dir name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(backend wm_platform_null)
  set(extra wm_test_support)
  if(ARGC GREATER 2 AND "${ARGV2}" STREQUAL "sdl")
    set(backend wm_platform_sdl)
    set(extra PkgConfig::SDL2)
  endif()
  add_executable(wm_tests_${name} ${srcs})
  target_compile_options(wm_tests_${name} PRIVATE ${WM_WARNINGS})
  target_link_libraries(wm_tests_${name} PRIVATE wm_menus ${extra}
    GTest::gtest GTest::gtest_main GTest::gmock)
  wm_use_backend(wm_tests_${name} ${backend})
  target_compile_definitions(wm_tests_${name} PRIVATE
    WM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" WM_BINARY_DIR="${CMAKE_BINARY_DIR}"
    WM_GEN_DATA_DIR="${WM_GEN_DATA_DIR}" WM_RUN_DIR="${WM_RUN_DIR}")
  gtest_discover_tests(wm_tests_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
