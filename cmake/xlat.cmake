# xlat_program(TARGET SOURCE PREFIX p [UNITS dir] [HARNESS] [ALL_FLAGS] [COUNT] [FAST_BUILD]
#              [NAMESPACE ns] [INCLUDE dir...] [DEPENDS file...] [AFTER target...])
# Assembles and translates SOURCE with its includes into PREFIX.s.bin, PREFIX.s, PREFIX.cpp,
# PREFIX_symbols.h, PREFIX_symbols.cpp and PREFIX.lst, and makes a static library TARGET of
# the native code and the symbols. With UNITS, the routines of every *.s file under dir are
# compiled apart, in PREFIX_units/<its path under dir>.cpp, so that an edit of one file
# compiles its unit and PREFIX.cpp (the label table and the places of the routines); the
# list follows the files that are there. TARGET_xlat is the run of xlat alone, for what reads
# its outputs without the compiled code (the listing, the image).
# HARNESS builds it so that tests can call routines and get control back; COUNT counts
# instructions and dispatches; NAMESPACE wraps the native code; FAST_BUILD compiles for the
# speed of the build rather than of the code (the test build). DEPENDS names generated
# sources that the program includes, and AFTER the targets that make them.
# xlat leaves a file alone when its content is unchanged, so an edit that changes no C++ (a
# comment) compiles nothing.
function(xlat_program target source)
  cmake_parse_arguments(X "HARNESS;ALL_FLAGS;COUNT;FAST_BUILD" "PREFIX;NAMESPACE;UNITS"
                        "INCLUDE;DEPENDS;AFTER" ${ARGN})
  set(prefix ${X_PREFIX})
  get_filename_component(outdir ${prefix} DIRECTORY)
  set(sources ${prefix}.cpp ${prefix}_symbols.cpp)
  set(outs ${sources} ${prefix}.s.bin ${prefix}.s ${prefix}_symbols.h ${prefix}.lst)
  set(flags)
  set(units)
  set(list_deps)
  if(X_UNITS)
    # One unit for each source file, named by its path: "UNIT<tab>FILE" a line. The list is
    # rewritten only when it changes, so that a new configure runs no xlat.
    file(GLOB_RECURSE unit_sources CONFIGURE_DEPENDS ${X_UNITS}/*.s)
    list(SORT unit_sources)
    set(list_text "")
    foreach(f ${unit_sources})
      file(RELATIVE_PATH rel ${X_UNITS} ${f})
      string(REGEX REPLACE "\\.s$" "" rel ${rel})
      string(APPEND list_text "${rel}\t${f}\n")
      list(APPEND units ${prefix}_units/${rel}.cpp)
    endforeach()
    file(WRITE ${prefix}.units.in "${list_text}")
    configure_file(${prefix}.units.in ${prefix}.units COPYONLY)
    list(APPEND flags --units ${prefix}.units)
    set(list_deps ${prefix}.units)
  endif()
  if(X_ALL_FLAGS)
    list(APPEND flags --all-flags)
  endif()
  if(X_NAMESPACE)
    list(APPEND flags --namespace ${X_NAMESPACE})
  endif()
  foreach(d ${X_INCLUDE})
    list(APPEND flags -I ${d})
  endforeach()
  add_custom_command(
    OUTPUT ${outs} ${units}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND xlat ${source} --out ${prefix} --depfile ${prefix}.d ${flags}
    DEPENDS xlat ${source} ${X_DEPENDS} ${list_deps}
    DEPFILE ${prefix}.d
    COMMENT "Assembling and translating ${source}"
    VERBATIM)
  add_custom_target(${target}_xlat DEPENDS ${outs} ${units})
  if(X_AFTER)
    add_dependencies(${target}_xlat ${X_AFTER})
  endif()
  add_library(${target} STATIC ${sources} ${units})
  target_link_libraries(${target} PUBLIC m68k_machine)
  add_dependencies(${target} ${target}_xlat)
  target_include_directories(${target} PUBLIC ${outdir})
  target_compile_options(${target} PRIVATE -Wno-unused-label -Wno-unused-variable -Wno-unused-but-set-variable
                         -Wno-unused-parameter)
  # Every unit begins with machine/body.h: compiled once for the library, not once a unit.
  target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/machine/body.h)
  set_source_files_properties(${prefix}_symbols.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # Line tables are what a debugger needs of generated code; the variables' locations cost a
  # third of the compile time.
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
