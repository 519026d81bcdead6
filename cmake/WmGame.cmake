# The game: one static library per layer, each linking only the layers
# below it (platform <- Engine <- world <- play <- menus). The engine is one
# library per room (Core <- Graphics, Sound <- Interface <- Shell), as its
# rooms keep that direction among themselves; `wm_engine` names them all.
# The executable, tools and tests link the layers they use with one
# platform backend.

# wm_add_layer(target dir [below...]): every .cpp under dir.
function(wm_add_layer target dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${WM_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARGN})
  if(WM_PAD_PITCH)
    target_compile_definitions(${target} PRIVATE WM_PAD_PITCH=1)
  endif()
endfunction()

wm_add_layer(wm_engine_core Engine/Core wm_platform_api wm_platform_backend wm_platform_services)
target_link_libraries(wm_engine_core PRIVATE ZLIB::ZLIB Threads::Threads)
wm_add_layer(wm_engine_graphics Engine/Graphics wm_engine_core)
target_link_libraries(wm_engine_graphics PRIVATE Freetype::Freetype)
wm_add_layer(wm_engine_sound Engine/Sound wm_engine_core)
target_link_libraries(wm_engine_sound PRIVATE PkgConfig::VORBIS)
wm_add_layer(wm_engine_interface Engine/Interface wm_engine_graphics wm_engine_sound)
wm_add_layer(wm_engine_shell Engine/Shell wm_engine_interface)
add_library(wm_engine INTERFACE)
target_link_libraries(wm_engine INTERFACE wm_engine_shell)

wm_add_layer(wm_world world wm_engine)
wm_add_layer(wm_play play wm_world)
wm_add_layer(wm_menus menus wm_play)
target_link_libraries(wm_menus PRIVATE Threads::Threads)

# wm_top_layer(out src...): the highest layer the sources include from,
# directly or through headers of their own folders (wm_menus, wm_play,
# wm_world, wm_engine), or nothing; a layer brings the ones below it.
function(wm_top_layer out)
  set(found "")
  set(todo ${ARGN})
  set(seen "")
  while(todo)
    list(POP_FRONT todo file)
    list(APPEND seen ${file})
    # A changed include may change the layer: look again at the next build.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} incs REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${incs})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      if(inc MATCHES "^(Engine|world|play|menus)/")
        list(APPEND found ${CMAKE_MATCH_1})
      elseif(EXISTS ${CMAKE_SOURCE_DIR}/${inc} AND NOT ${CMAKE_SOURCE_DIR}/${inc} IN_LIST seen)
        list(APPEND todo ${CMAKE_SOURCE_DIR}/${inc})
      endif()
    endforeach()
  endwhile()
  foreach(layer menus play world Engine)
    if(layer IN_LIST found)
      string(TOLOWER wm_${layer} lib)
      set(${out} ${lib} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The link check: every layer's library linked whole as a shared object
# against the layers below it and the null backend, with no symbol left
# undefined, so a call that reaches up stops the link. The ctest test
# `layer_links` (scripts/check-layer-links.sh) builds these; the static
# libraries are position-independent (the root's default) for it.
#   wm_link_check(name lib [backend]): the target wm_linkcheck_<name>.
set(WM_LINK_CHECK_SOURCE ${CMAKE_BINARY_DIR}/linkcheck.cpp)
file(CONFIGURE OUTPUT ${WM_LINK_CHECK_SOURCE} CONTENT "// The link check's shared objects hold only whole layers.\n")
set(WM_LINK_CHECKS "")
function(wm_link_check name lib)
  add_library(wm_linkcheck_${name} SHARED EXCLUDE_FROM_ALL ${WM_LINK_CHECK_SOURCE})
  target_link_libraries(wm_linkcheck_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  if(ARGN)
    wm_use_backend(wm_linkcheck_${name} ${ARGN})
  endif()
  target_link_options(wm_linkcheck_${name} PRIVATE -Wl,--no-undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (WM_SANITIZE OR WM_FUZZ))
    # clang links its sanitizer runtime into executables only, unless shared.
    target_link_options(wm_linkcheck_${name} PRIVATE -shared-libsan)
  endif()
  set_target_properties(wm_linkcheck_${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linkcheck)
  set(WM_LINK_CHECKS ${WM_LINK_CHECKS} ${name} PARENT_SCOPE)
endfunction()
wm_link_check(platform_services wm_platform_services)
wm_link_check(platform_null wm_platform_null)
wm_link_check(platform_sdl wm_platform_sdl)
wm_link_check(engine_core wm_engine_core wm_platform_null)
wm_link_check(engine_graphics wm_engine_graphics wm_platform_null)
wm_link_check(engine_sound wm_engine_sound wm_platform_null)
wm_link_check(engine_interface wm_engine_interface wm_platform_null)
wm_link_check(engine_shell wm_engine_shell wm_platform_null)
wm_link_check(world wm_world wm_platform_null)
wm_link_check(play wm_play wm_platform_null)
wm_link_check(menus wm_menus wm_platform_null)
