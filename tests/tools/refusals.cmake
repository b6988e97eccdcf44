# check_refusals(TOOL NAME OUT SOURCE...): each source must make the content compiler TOOL
# (called NAME in the messages) fail with the message its "# error N: ..." line gives, at
# that file and line, and write nothing into OUT/<source's name>. For the -P scripts of the
# compilers' tests.
function(check_refusals tool name out)
  foreach(f ${ARGN})
    get_filename_component(stem ${f} NAME_WE)
    file(STRINGS ${f} expect REGEX "^# error ")
    string(REGEX REPLACE "^# error ([0-9]+): (.*)$" "\\1" line "${expect}")
    string(REGEX REPLACE "^# error ([0-9]+): (.*)$" "\\2" text "${expect}")
    execute_process(COMMAND ${tool} --out ${out}/${stem} ${f} RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(rc EQUAL 0)
      message(FATAL_ERROR "${stem}: ${name} accepted it")
    endif()
    string(FIND "${err}" "${f}:${line}: ${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${stem}: expected \"${f}:${line}: ${text}\", got:\n${err}")
    endif()
    if(EXISTS ${out}/${stem})
      message(FATAL_ERROR "${stem}: ${name} wrote output for a faulty source")
    endif()
  endforeach()
endfunction()
