# Helpers for tests, benchmarks and fuzz targets.

# wm_add_test_dir(name dir): every .cpp in dir becomes one gtest binary
# "wm_tests_<name>" linked against the game and the null backend.
function(wm_add_test_dir name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(wm_tests_${name} ${srcs})
  target_compile_options(wm_tests_${name} PRIVATE ${WM_WARNINGS})
  target_link_libraries(wm_tests_${name} PRIVATE wm_test_support wm_game wm_platform_null
    GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(wm_tests_${name} PRIVATE
    WM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" WM_BINARY_DIR="${CMAKE_BINARY_DIR}"
    WM_GEN_DATA_DIR="${WM_GEN_DATA_DIR}" WM_RUN_DIR="${WM_RUN_DIR}")
  gtest_discover_tests(wm_tests_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
