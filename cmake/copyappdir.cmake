# Copies the shipped program-folder files beside the executables.
# Usage: cmake -DSRC=<resources/appdir> -DDST=<bin> -P copyappdir.cmake
#
# Files the programs rewrite while they run (the ini files, and the help
# files that keep their windows' positions) are first-start copies: an
# existing one holds the user's settings and is left alone.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
    get_filename_component(ext ${f} EXT)
    if((ext STREQUAL ".ini" OR ext STREQUAL ".help") AND EXISTS ${DST}/${f})
        continue()
    endif()
    get_filename_component(dir ${DST}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${SRC}/${f} ${DST}/${f} ONLY_IF_DIFFERENT)
endforeach()
