# Shared helpers for the project's CMakeLists files.

# The public single-instruction test vectors of both processors travel with
# the project, compressed; the tests read them unpacked in the build tree. A
# missing or broken archive stops the configure rather than letting those
# tests disappear without a word.
set(VXM_VECTORS_ARCHIVE "${CMAKE_SOURCE_DIR}/tests/vectors/cpu_vectors.tar.xz")
set(VXM_VECTORS_DIR "${CMAKE_BINARY_DIR}/cpu_vectors")
if(VXM_BUILD_TESTS)
  if(NOT EXISTS "${VXM_VECTORS_ARCHIVE}")
    message(FATAL_ERROR "The processor test vectors are missing: ${VXM_VECTORS_ARCHIVE} not found")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VXM_VECTORS_ARCHIVE}")
  file(SHA256 "${VXM_VECTORS_ARCHIVE}" vectors_hash)
  set(vectors_stamp "${VXM_VECTORS_DIR}/.unpacked")
  set(unpacked_hash "")
  if(EXISTS "${vectors_stamp}")
    file(READ "${vectors_stamp}" unpacked_hash)
  endif()
  if(NOT unpacked_hash STREQUAL vectors_hash)
    file(REMOVE_RECURSE "${VXM_VECTORS_DIR}")
    file(ARCHIVE_EXTRACT INPUT "${VXM_VECTORS_ARCHIVE}" DESTINATION "${VXM_VECTORS_DIR}")
    file(WRITE "${vectors_stamp}" "${vectors_hash}")
  endif()
  foreach(cpu m68000 z80)
    file(GLOB unpacked "${VXM_VECTORS_DIR}/${cpu}/*.tsv")
    if(NOT unpacked)
      message(FATAL_ERROR "The processor test vectors are incomplete: no ${cpu} vectors in ${VXM_VECTORS_ARCHIVE}")
    endif()
  endforeach()
endif()

# Test sources are compiled for a quick build, not for speed: the code they
# exercise lives in the libraries, built with the project's own flags. Line
# tables are enough for the sanitizers' and debuggers' backtraces.
function(_vxm_test_flags name)
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1>)
  if(VXM_SANITIZE)
    target_compile_options(${name} PRIVATE -g1)
  endif()
endfunction()

# vxm_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS x])
# A GoogleTest binary whose tests are listed to CTest when CTest runs.
function(vxm_test name)
  if(NOT VXM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  # test_home.cpp: every test process works in a scratch directory of its own.
  # Compiled once and linked as an object, so its global constructor always runs.
  if(NOT TARGET vxm_test_home)
    add_library(vxm_test_home OBJECT ${CMAKE_SOURCE_DIR}/tests/support/test_home.cpp)
    _vxm_test_flags(vxm_test_home)
  endif()
  add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:vxm_test_home>)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  _vxm_test_flags(${name})
  # The shared test support (tests/support) is included by its path from the top.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # Most of a test file's compile time goes to the test framework and the
  # fixtures it includes, so a test binary's sources are compiled up to eight
  # at a time as one unit. Each file keeps its own names in the namespace
  # VXM_TEST_FILE (inside its anonymous one), which such a unit makes unique
  # per file.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8
    UNITY_BUILD_UNIQUE_ID VXM_TEST_FILE)
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${CMAKE_SOURCE_DIR}/game/" in_game)
  if(VXM_SANITIZE AND in_game EQUAL 0)
    # The translated game's tests are many short cases; under the sanitizers a
    # process per case costs more than the cases, so each binary runs whole.
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}")
  else()
    # Value-parameterised tests are named by their suites' name generators; the
    # printed parameter is not added to the CTest name.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
      PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}")
  endif()
endfunction()

# vxm_runs_program(TARGET CARTS name... [SHOTS])
# A test or benchmark that runs the program on the assembled test cartridges:
# built after both, and told where they are (VXM_PROGRAM_PATH and
# VXM_<NAME>_CART) and, with SHOTS, that it checks the pictures it takes.
function(vxm_runs_program target)
  cmake_parse_arguments(R "SHOTS" "" "CARTS" ${ARGN})
  add_dependencies(${target} vexmarrow carts)
  target_compile_definitions(${target} PRIVATE VXM_PROGRAM_PATH="$<TARGET_FILE:vexmarrow>")
  foreach(cart IN LISTS R_CARTS)
    string(TOUPPER "${cart}" name)
    target_compile_definitions(${target} PRIVATE VXM_${name}_CART="${VXM_CARTS_DIR}/${cart}.bin")
  endforeach()
  if(R_SHOTS)
    target_compile_definitions(${target} PRIVATE VXM_TEST_SHOTS=1)
  endif()
endfunction()

# vxm_bench(NAME SOURCES a.cpp LIBS lib1)
function(vxm_bench name)
  if(NOT VXM_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# A vector-runner tool: one program (linked to `library`) in the build's
# tools directory, and one ctest per vector file in the test data folder
# `data_dir`, named <tool><separator><file stem> and labelled `label`.
function(vxm_vector_tool tool library data_dir separator label)
  add_executable(${tool} ${tool}.cpp)
  target_link_libraries(${tool} PRIVATE ${library})
  # The program belongs in ${CMAKE_BINARY_DIR}/tools; while this directory's
  # own build directory occupies that very path, it stays in the build directory.
  if(CMAKE_CURRENT_BINARY_DIR STREQUAL "${CMAKE_BINARY_DIR}/tools/${tool}")
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR})
  else()
    set(out_dir ${CMAKE_BINARY_DIR}/tools)
  endif()
  set_target_properties(${tool} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${out_dir})
  if(VXM_BUILD_TESTS)
    file(GLOB vector_files ${VXM_VECTORS_DIR}/${data_dir}/*.tsv)
    foreach(vector_file IN LISTS vector_files)
      get_filename_component(vector_name ${vector_file} NAME)
      string(REGEX REPLACE "\\.tsv$" "" vector_name "${vector_name}")
      add_test(NAME ${tool}${separator}${vector_name} COMMAND ${tool} ${vector_file})
      set_tests_properties(${tool}${separator}${vector_name} PROPERTIES LABELS ${label})
    endforeach()
  endif()
endfunction()

# vxm_fuzz(NAME SOURCES a.cpp LIBS lib1 CORPUS dir [SECONDS n] [DEFINES d=v] [DEPENDS target])
# A libFuzzer target on one of the program's readers. SOURCES define
# LLVMFuzzerTestOneInput; CORPUS is the checked-in folder of seeds and past
# findings. In a fuzz build (VXM_FUZZ, clang only) the target is the fuzzer
# itself, run by CTest for SECONDS (label `fuzz`, built by the `fuzz_targets`
# target); in every other build the same entry point is linked to a replay
# driver and CTest runs every corpus file through it (`NAME_corpus`), so
# findings stay fixed in the normal and sanitizer builds too. In a fuzz build
# the project libraries in LIBS are compiled with coverage for the fuzzer; that
# coverage needs the fuzzer's runtime to link, which is why only fuzz builds
# get it. A library must be defined before the target that fuzzes it.
function(vxm_fuzz name)
  if(NOT VXM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS;DEFINES;DEPENDS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 30)
  endif()
  if(NOT IS_ABSOLUTE "${F_CORPUS}")
    set(F_CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/${F_CORPUS}")
  endif()
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  if(VXM_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    # The readers live in the libraries: without coverage from their code the
    # fuzzer sees only the entry's few branches and mutates blind.
    foreach(lib IN LISTS F_LIBS)
      if(TARGET ${lib})
        get_target_property(imported ${lib} IMPORTED)
        get_target_property(type ${lib} TYPE)
        if(NOT imported AND type MATCHES "STATIC_LIBRARY|OBJECT_LIBRARY")
          get_target_property(opts ${lib} COMPILE_OPTIONS)
          if(NOT opts OR NOT "-fsanitize=fuzzer-no-link" IN_LIST opts)
            target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
          endif()
        endif()
      endif()
    endforeach()
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
    set(target ${name})
    if(NOT TARGET fuzz_targets)
      add_custom_target(fuzz_targets)
    endif()
    add_dependencies(fuzz_targets ${name})
    add_test(NAME ${name} COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/fuzz_run.sh
      $<TARGET_FILE:${name}> ${F_SECONDS} ${F_CORPUS} ${CMAKE_BINARY_DIR}/fuzz-findings)
    set_tests_properties(${name} PROPERTIES LABELS fuzz ENVIRONMENT "${env}")
  else()
    add_executable(${name}_replay ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${F_LIBS} Threads::Threads)
    _vxm_test_flags(${name}_replay)
    set(target ${name}_replay)
    add_test(NAME ${name}_corpus COMMAND ${name}_replay ${F_CORPUS})
    set_tests_properties(${name}_corpus PROPERTIES LABELS fuzz-corpus ENVIRONMENT "${env}")
  endif()
  if(F_DEFINES)
    target_compile_definitions(${target} PRIVATE ${F_DEFINES})
  endif()
  if(F_DEPENDS)
    add_dependencies(${target} ${F_DEPENDS})
  endif()
endfunction()
