# Runs modelc on each source under DIR: each bad_*.models must fail with the message its
# "# error N: ..." line gives, at that file and line, and write nothing. Two faults need
# sources too large to keep: a model past a signed word, a table past 65,535 bytes; they
# are written here first.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/src)
string(REPEAT " a" 4096 points)
set(list "  points $888 pixels${points}\n")
string(REPEAT "${list}" 8 eight)
file(WRITE ${OUT}/src/bad_model_size.models
  "# error 2: the model is 32854 bytes: its parts must lie within a signed word of its header\n"
  "model Big in default 0\n  vertex a 1 2 3\n${eight}  end\n")
string(REPEAT "${list}" 7 seven)
file(WRITE ${OUT}/src/bad_table_size.models
  "# error 22: the default table would pass 65,535 bytes with C\n"
  "model A in default 0\n  vertex a 1 2 3\n${seven}  end\n"
  "model B in default 2\n  vertex a 1 2 3\n${seven}  end\n"
  "model C in default 4\n  vertex a 1 2 3\n${seven}  end\n")

file(GLOB bad ${DIR}/bad_*.models ${OUT}/src/bad_*.models)
list(LENGTH bad n)
if(n LESS 15)
  message(FATAL_ERROR "only ${n} bad sources")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/refusals.cmake)
check_refusals(${MODELC} modelc ${OUT} ${bad})

# A good source beside a bad one: still nothing written.
execute_process(COMMAND ${MODELC} --out ${OUT}/mixed ${GOOD} ${DIR}/bad_sample.models RESULT_VARIABLE rc)
if(rc EQUAL 0 OR EXISTS ${OUT}/mixed)
  message(FATAL_ERROR "a good source beside a bad one was written")
endif()
execute_process(COMMAND ${MODELC} --out ${OUT}/good ${GOOD} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/good/content.s OR NOT EXISTS ${OUT}/good/ids.s)
  message(FATAL_ERROR "the good source failed: ${err}")
endif()
# A text the texts' ids lack, named by a model: refused at the model's line when modelc is
# given the ids (as the build gives it the text compiler's), not left for the assembler.
file(WRITE ${OUT}/src/ids.s "; the texts' ids\n\ntxtKnown equ $0005\n")
file(WRITE ${OUT}/src/text_name.models
  "model Bad in default 0\n  vertex a 1 2 3\n  label a Known\n  label a Unknown\n  end\n")
execute_process(COMMAND ${MODELC} --out ${OUT}/text_name --texts ${OUT}/src/ids.s ${OUT}/src/text_name.models
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR EXISTS ${OUT}/text_name OR NOT err MATCHES "text_name.models:4: unknown name: no text is called Unknown")
  message(FATAL_ERROR "an unknown text name: status ${rc}: ${err}")
endif()
