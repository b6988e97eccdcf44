# Runs the model preview as a command: a game model with every option into a PNG of the
# size asked for, with its figures printed; models from source files, among the game's own
# sources; and the refusals (an unknown model with the list of the models, a bad option, a
# faulty source, a model the source does not define).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
function(run want_rc)
  execute_process(COMMAND ${PREVIEW} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL ${want_rc})
    message(FATAL_ERROR "model_preview ${ARGN}: status ${rc}, not ${want_rc}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
# run(), then what it printed on `stream` (out or err) must match `regex`, else `what` fails.
function(expect want_rc stream regex what)
  run(${want_rc} ${ARGN})
  if(NOT "${${stream}}" MATCHES "${regex}")
    message(FATAL_ERROR "${what}: ${${stream}}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()
# A PNG's signature and its width and height from the IHDR chunk.
function(check_png path w h)
  file(READ ${path} head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 sig)
  string(SUBSTRING "${head}" 32 16 size)
  set(want "")
  foreach(v ${w} ${h})
    math(EXPR hx "0x100000000 + ${v}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hx}" 3 8 hx)
    string(APPEND want "${hx}")
  endforeach()
  if(NOT sig STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "${want}")
    message(FATAL_ERROR "${path}: not a ${w} x ${h} PNG (${head})")
  endif()
endfunction()

expect(0 out "^Wren: drawn, [1-9][0-9]* opcodes, [1-9][0-9]* nodes, [1-9][0-9]* buffer bytes, [1-9][0-9]* colours"
       "the figures" Wren ${OUT}/wren.png --distance 300 --yaw 30 --pitch -10 --roll 5 --right 4 --up -2
       --light 0.3,-0.5,0.8 --word 0=0x20 --var 5=7 --detail -1 --zoom 2)
check_png(${OUT}/wren.png 640 336)
# Far off, a far disc: the program does not run.
expect(0 out "not drawn as a model" "far off" EscapeCapsule ${OUT}/far.png --distance 200000)
check_png(${OUT}/far.png 320 168)
run(0 --list)
if(NOT out MATCHES " Wren" OR NOT out MATCHES " EscapeCapsule")
  message(FATAL_ERROR "the list: ${out}")
endif()
expect(0 out "^OpcodeFixture: drawn" "from a source" OpcodeFixture ${OUT}/fixture.png --source ${FIXTURES})
# A game model drawn from the image and from its own source file alone, compiled among the
# game's sources: the same figures (matching `regex`) and the same picture.
function(same_from_source model file regex stem)
  run(0 ${model} ${OUT}/${stem}_image.png ${ARGN})
  set(image "${out}")
  run(0 ${model} ${OUT}/${stem}_source.png ${ARGN} --source ${MODELS}/${file}.models)
  file(SHA256 ${OUT}/${stem}_image.png a)
  file(SHA256 ${OUT}/${stem}_source.png b)
  if(NOT out STREQUAL image OR NOT out MATCHES "${regex}" OR NOT a STREQUAL b)
    message(FATAL_ERROR "${model} from its source: ${out}, from the image: ${image}")
  endif()
endfunction()
# The Hub with its children (its turrets) as in the game; the Wren, and its ray view through
# its hit data.
same_from_source(Hub hub "^Hub: drawn, [1-9][0-9]* opcodes" hub --yaw 30 --pitch 20 --word 0=0x20)
same_from_source(Wren wren "^Wren: drawn, [1-9][0-9]* opcodes" wren --yaw 30 --pitch 20 --word 0=0x20)
same_from_source(Wren wren "[1-9][0-9]* hits" wren_rays --rays --yaw 30)
# A model of the author's own with a child of the game's.
expect(0 out "^WrenStand: drawn, [1-9][0-9]* opcodes, ([1-9][0-9]+) nodes" "a model with a child"
       WrenStand ${OUT}/stand.png --yaw 30 --pitch 25 --source ${CHILD})
expect(1 err "child.models has no model called Wren; it has: WrenStand" "a model the source does not define"
       Wren ${OUT}/notthere.png --source ${CHILD})

expect(1 err "no model is called Nothing; the models are:.* Wren" "an unknown model" Nothing ${OUT}/nothing.png)
expect(2 err "--detail 3" "a bad option" Wren ${OUT}/bad.png --detail 3)
expect(1 err "bad_sample.models:3: the sample 33 is no sound effect" "a faulty source"
       Bad ${OUT}/bad.png --source ${BAD})
if(EXISTS ${OUT}/nothing.png OR EXISTS ${OUT}/bad.png OR EXISTS ${OUT}/notthere.png)
  message(FATAL_ERROR "a refused preview wrote a picture")
endif()
