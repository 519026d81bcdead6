# cmake -DSRC=dir -DDST=dir -P CopyFonts.cmake: copies font0..2.ttf that exist.
foreach(n 0 1 2)
  if(EXISTS ${SRC}/font${n}.ttf)
    file(MAKE_DIRECTORY ${DST})
    file(COPY_FILE ${SRC}/font${n}.ttf ${DST}/font${n}.ttf ONLY_IF_DIFFERENT)
  endif()
endforeach()
