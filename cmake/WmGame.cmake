# The game itself is one library made of the four layout folders; the
# executable and the tests link it with one platform backend each.
file(GLOB_RECURSE WM_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/Engine/*.cpp
  ${CMAKE_SOURCE_DIR}/world/*.cpp
  ${CMAKE_SOURCE_DIR}/play/*.cpp
  ${CMAKE_SOURCE_DIR}/menus/*.cpp)

add_library(wm_game STATIC ${WM_GAME_SOURCES})
target_include_directories(wm_game PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(wm_game PRIVATE ${WM_WARNINGS})
target_link_libraries(wm_game PUBLIC
  wm_platform_api wm_platform_services
  ZLIB::ZLIB Freetype::Freetype PkgConfig::VORBIS Threads::Threads)
if(WM_PAD_PITCH)
  target_compile_definitions(wm_game PRIVATE WM_PAD_PITCH=1)
endif()
