# xlat_program(TARGET SOURCE PREFIX p [SHARDS n] [HARNESS] [ALL_FLAGS] [COUNT] [INLINE_BODIES]
#              [FAST_BUILD] [NAMESPACE ns] [INCLUDE dir...] [DEPENDS file...] [AFTER target...])
# Assembles and translates SOURCE with its includes into PREFIX.s.bin, PREFIX.s, PREFIX.cpp,
# PREFIX_bodies_K.cpp, PREFIX_symbols.h, PREFIX_symbols.cpp and PREFIX.lst, and makes a static
# library TARGET of the native code and the symbols. TARGET_xlat is the run of xlat alone,
# for what reads its outputs without the compiled code (the listing, the image).
# HARNESS builds it so that tests can call routines and get control back; COUNT counts
# instructions and dispatches; NAMESPACE wraps the native code; INLINE_BODIES puts the bodies
# in the file of Start680x0, where they are inlined; FAST_BUILD compiles for the speed of the
# build rather than of the code (the test build). DEPENDS names generated sources that the
# program includes, and AFTER the targets that make them.
# xlat leaves a file alone when its content is unchanged, so an edit that changes no C++ (a
# comment) compiles nothing.
option(KESTRANE_XLAT_GCSE
  "Compile Start680x0 with RTL GCSE: a quarter faster on dispatch-bound code, twice the compile time" OFF)

function(xlat_program target source)
  cmake_parse_arguments(X "HARNESS;ALL_FLAGS;COUNT;INLINE_BODIES;FAST_BUILD" "PREFIX;SHARDS;NAMESPACE"
                        "INCLUDE;DEPENDS;AFTER" ${ARGN})
  if(NOT X_SHARDS OR X_INLINE_BODIES)
    set(X_SHARDS 1)
  endif()
  set(prefix ${X_PREFIX})
  get_filename_component(outdir ${prefix} DIRECTORY)
  set(sources ${prefix}.cpp ${prefix}_symbols.cpp)
  set(outs ${sources} ${prefix}.s.bin ${prefix}.s ${prefix}_symbols.h ${prefix}.lst)
  set(bodies)
  if(NOT X_INLINE_BODIES)
    math(EXPR last "${X_SHARDS} - 1")
    foreach(k RANGE ${last})
      list(APPEND bodies ${prefix}_bodies_${k}.cpp)
    endforeach()
  endif()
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
  add_custom_target(${target}_xlat DEPENDS ${outs} ${bodies})
  if(X_AFTER)
    add_dependencies(${target}_xlat ${X_AFTER})
  endif()
  add_library(${target} STATIC ${sources} ${bodies})
  target_link_libraries(${target} PUBLIC m68k_machine)
  add_dependencies(${target} ${target}_xlat)
  target_include_directories(${target} PUBLIC ${outdir})
  # One function of many labels: no jump tables for the dispatcher, no label warnings.
  # Start680x0 never returns (every way out is a call that does not return), and GCC's static
  # branch prediction then takes all of it for cold code and optimises it for size: no
  # inlined memory check, no inlined flag template. Without the guess it is optimised for
  # speed. RTL GCSE takes half the time of compiling this one function; see KESTRANE_XLAT_GCSE.
  set(opts -fno-jump-tables -Wno-unused-label -fno-guess-branch-probability)
  if(NOT KESTRANE_XLAT_GCSE)
    list(APPEND opts -fno-gcse)
  endif()
  set_source_files_properties(${prefix}.cpp PROPERTIES COMPILE_OPTIONS "${opts}")
  target_compile_options(${target} PRIVATE -Wno-unused-variable -Wno-unused-but-set-variable)
  # Line tables are what a debugger needs of generated code; the variables' locations cost a
  # third of the compile time of Start680x0.
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
  if(X_FAST_BUILD)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
  endif()
  if(X_HARNESS)
    target_compile_definitions(${target} PUBLIC M68K_TEST_HARNESS)
  endif()
  if(X_COUNT)
    target_compile_definitions(${target} PRIVATE M68K_COUNT)
  endif()
endfunction()
