# Runs bodyc on each bad source under DIR: each bad_*.bodies and bad_*.areas must fail with
# the message its "# error N: ..." line gives, at that file and line, and write nothing. The
# lists name the game's classes, so a bad_list_* source follows CLASSES; a bad_class_* one is
# checked against the game's model names (MODELS). A list of 62 bodies is written here.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/src)
set(text "# error 64: list Big has more than 61 bodies: the buffer holds 61\nlist Big id 7\n")
string(APPEND text "body \"B0\" class YellowDwarf model StarYellow mass 1000000000 kelvin 5800\n")
foreach(i RANGE 1 61)
  string(APPEND text "body \"B${i}\" parent \"B0\" class RockyWorld model RockyPlanet mass 1000 radius ${i}00 kelvin 280\n")
endforeach()
file(WRITE ${OUT}/src/bad_list_too_many.bodies "${text}end\n")

file(GLOB bad ${DIR}/bad_*.bodies ${DIR}/bad_*.areas ${OUT}/src/bad_*.bodies)
list(LENGTH bad n)
if(n LESS 19)
  message(FATAL_ERROR "only ${n} bad sources")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/refusals.cmake)
set(lists ${bad})
list(FILTER lists INCLUDE REGEX "/bad_list_[^/]*$")
set(classes ${bad})
list(FILTER classes INCLUDE REGEX "/bad_class_[^/]*$")
set(plain ${bad})
list(FILTER plain EXCLUDE REGEX "/bad_(list|class)_[^/]*$")
check_refusals("${BODYC};--models;${MODELS};${CLASSES}" bodyc ${OUT} ${lists})
check_refusals("${BODYC};--models;${MODELS}" bodyc ${OUT} ${classes})
check_refusals(${BODYC} bodyc ${OUT} ${plain})

# The game's own sources compile.
file(MAKE_DIRECTORY ${OUT}/good)
execute_process(COMMAND ${BODYC} --out ${OUT}/good --models ${MODELS} ${CLASSES} ${LISTS} ${AREAS}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/good/bodies.s OR NOT EXISTS ${OUT}/good/areas.s)
  message(FATAL_ERROR "the game's sources failed: ${err}")
endif()
