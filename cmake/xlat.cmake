# xlat_program(TARGET SOURCE PREFIX p [SHARDS n] [HARNESS] [ALL_FLAGS] [COUNT] [NAMESPACE ns]
#              [INCLUDE dir...] [DEPENDS file...] [AFTER target...])
# Assembles and translates SOURCE with its includes into PREFIX.s.bin, PREFIX.s, PREFIX.cpp,
# PREFIX_bodies_K.cpp, PREFIX_symbols.h and PREFIX.lst, and makes a static library TARGET of
# the native code. HARNESS builds it so that tests can call routines and get control back;
# COUNT counts instructions and dispatches; NAMESPACE wraps the native code. DEPENDS names
# generated sources that the program includes, and AFTER the targets that make them.
function(xlat_program target source)
  cmake_parse_arguments(X "HARNESS;ALL_FLAGS;COUNT;INLINE_BODIES" "PREFIX;SHARDS;NAMESPACE" "INCLUDE;DEPENDS;AFTER" ${ARGN})
  if(NOT X_SHARDS)
    set(X_SHARDS 1)
  endif()
  set(prefix ${X_PREFIX})
  get_filename_component(outdir ${prefix} DIRECTORY)
  get_filename_component(stem ${prefix} NAME)
  set(outs ${prefix}.cpp ${prefix}.s.bin ${prefix}.s ${prefix}_symbols.h ${prefix}.lst)
  set(bodies)
  math(EXPR last "${X_SHARDS} - 1")
  foreach(k RANGE ${last})
    list(APPEND bodies ${prefix}_bodies_${k}.cpp)
  endforeach()
  set(flags)
  if(X_ALL_FLAGS)
    list(APPEND flags --all-flags)
  endif()
  if(X_INLINE_BODIES)
    list(APPEND flags --inline-bodies)
  endif()
  if(X_NAMESPACE)
    list(APPEND flags --namespace ${X_NAMESPACE})
  endif()
  foreach(d ${X_INCLUDE})
    list(APPEND flags -I ${d})
  endforeach()
  add_custom_command(
    OUTPUT ${outs} ${bodies}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND xlat ${source} --out ${prefix} --shards ${X_SHARDS} --depfile ${prefix}.d ${flags}
    DEPENDS xlat ${source} ${X_DEPENDS}
    DEPFILE ${prefix}.d
    COMMENT "Assembling and translating ${source}"
    VERBATIM)
  add_library(${target} STATIC ${prefix}.cpp ${bodies})
  target_link_libraries(${target} PUBLIC m68k_machine)
  if(X_AFTER)
    add_dependencies(${target} ${X_AFTER})
  endif()
  target_include_directories(${target} PUBLIC ${outdir})
  # One function of many labels: no jump tables for the dispatcher, no label warnings.
  set_source_files_properties(${prefix}.cpp PROPERTIES COMPILE_OPTIONS "-fno-jump-tables;-Wno-unused-label")
  target_compile_options(${target} PRIVATE -Wno-unused-variable -Wno-unused-but-set-variable)
  if(X_HARNESS)
    target_compile_definitions(${target} PUBLIC M68K_TEST_HARNESS)
  endif()
  if(X_COUNT)
    target_compile_definitions(${target} PRIVATE M68K_COUNT)
  endif()
endfunction()
