# Packs data/ and the tools' generated data into the run directory's
# "Wobblemunk.dat". Each file is stored as "Data\" + its path with
# backslashes. A file of data/ and a generated one of the same name stop
# the build, as does any problem the data checker finds in the new pack
# (cmake/PackData.cmake); the pack in place is only replaced by a checked
# one.
#
# A tool that makes data adds its stamp file (the OUTPUT of its custom
# command) with:
#   set_property(GLOBAL APPEND PROPERTY WM_DATA_STAMPS <stamp>)
if(TARGET wm_packtool AND TARGET wm_datacheck)
  get_property(WM_DATA_STAMPS GLOBAL PROPERTY WM_DATA_STAMPS)
  file(GLOB_RECURSE WM_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set(WM_DATACHECK_DIR ${CMAKE_SOURCE_DIR}/tools/datacheck)
  add_custom_command(
    OUTPUT ${WM_RUN_DIR}/Wobblemunk.dat
    COMMAND ${CMAKE_COMMAND} -DPACKER=$<TARGET_FILE:wm_packtool> -DCHECKER=$<TARGET_FILE:wm_datacheck>
            -DDATA=${CMAKE_SOURCE_DIR}/data -DGEN=${WM_GEN_DATA_DIR} -DOUT=${WM_RUN_DIR}/Wobblemunk.dat
            "-DCHECK_ARGS=--src|${CMAKE_SOURCE_DIR}|--allow|${WM_DATACHECK_DIR}/Allowances.txt"
            -P ${CMAKE_SOURCE_DIR}/cmake/PackData.cmake
    DEPENDS wm_packtool wm_datacheck ${CMAKE_SOURCE_DIR}/cmake/PackData.cmake ${WM_DATA_FILES}
            ${WM_DATA_STAMPS} ${WM_DATACHECK_DIR}/Allowances.txt ${WM_DATACHECK_DIR}/OptionalFiles.txt
            ${WM_DATACHECK_DIR}/CodeTexts.txt
    COMMENT "Packing and checking Wobblemunk.dat"
    VERBATIM)
  add_custom_target(wm_data ALL DEPENDS ${WM_RUN_DIR}/Wobblemunk.dat)
endif()

# The run directory also holds the fonts as loose files ("fonts\font0.ttf"
# to "fonts\font2.ttf"), copied from the generated tree once a tool made them.
get_property(WM_DATA_STAMPS GLOBAL PROPERTY WM_DATA_STAMPS)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/runfonts.stamp
  COMMAND ${CMAKE_COMMAND} -DSRC=${WM_GEN_DATA_DIR}/fonts -DDST=${WM_RUN_DIR}/fonts
          -P ${CMAKE_SOURCE_DIR}/cmake/CopyFonts.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/runfonts.stamp
  DEPENDS ${WM_DATA_STAMPS} ${CMAKE_SOURCE_DIR}/cmake/CopyFonts.cmake
  COMMENT "Copying the fonts into the run directory"
  VERBATIM)
add_custom_target(wm_run_fonts ALL DEPENDS ${CMAKE_BINARY_DIR}/runfonts.stamp)

# The stamps come from custom commands in the tool folders; Makefiles only
# know how to make them through their targets, so the pack and the fonts
# wait for every data-making target of every tool folder.
foreach(dir ${WM_TOOL_DIRS})
  if(EXISTS ${dir}/CMakeLists.txt)
    get_property(tool_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${tool_targets})
      get_target_property(kind ${t} TYPE)
      if(kind STREQUAL "UTILITY")
        add_dependencies(wm_run_fonts ${t})
        if(TARGET wm_data)
          add_dependencies(wm_data ${t})
        endif()
      endif()
    endforeach()
  endif()
endforeach()
