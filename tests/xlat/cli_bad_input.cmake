# xlat on malformed source or a malformed unit list: non-zero exit, a line per fault, and no
# file written.
# Stops the test when the failed run left a file in OUT.
function(expect_nothing_written what)
  file(GLOB_RECURSE written ${OUT}/*)
  if(written)
    message(FATAL_ERROR "files written for ${what}: ${written}")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${XLAT} ${SRC} --out ${OUT}/prog
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "xlat accepted malformed source")
endif()
foreach(want "bad.s:3: error: unknown instruction or directive 'frobnicate'"
             "bad.s:4: error: operands or size not allowed for move"
             "bad.s:6: error: value out of range: 999"
             "bad.s:7: error: dcb takes a count and a value"
             "bad.s:8: error: 64-bit overflow in (1<<63)/-1"
             "bad.s:9: error: org $ffffffff lies beyond the end of the memory at $110000")
  string(FIND "${err}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${want}\" in:\n${err}")
  endif()
endforeach()
string(REGEX MATCHALL "error:" lines "${err}")
list(LENGTH lines n)
if(NOT n EQUAL 6)
  message(FATAL_ERROR "expected 6 error lines, got ${n}:\n${err}")
endif()
expect_nothing_written("a malformed source")

# A unit list whose units would leave PREFIX_units/, or name one twice, is refused, and
# nothing is written.
foreach(bad "../outside\t${SRC}" "/abs\t${SRC}" "a//b\t${SRC}" "a\t${SRC}\na\t${SRC}" "no-tab")
  file(REMOVE_RECURSE ${OUT})
  file(MAKE_DIRECTORY ${OUT})
  string(REPLACE "\\t" "\t" bad "${bad}")
  file(WRITE ${OUT}/../units.txt "${bad}\n")
  execute_process(COMMAND ${XLAT} ${GOOD} --out ${OUT}/prog --units ${OUT}/../units.txt
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "bad or repeated unit")
    message(FATAL_ERROR "xlat took the unit list \"${bad}\": ${rc} ${err}")
  endif()
  expect_nothing_written("a bad unit list")
endforeach()
