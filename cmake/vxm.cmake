# Shared helpers for the project's CMakeLists files.

set(VXM_TESTDATA_DIR "${CMAKE_SOURCE_DIR}/../shared/testdata" CACHE PATH "Public single-instruction test vectors")

option(VXM_TEST_PCH "Share precompiled headers among the tests" ON)

# Most of a test source's compile time goes into parsing the test framework and,
# for the game's tests, the game test kit; every test reuses one precompiled
# copy of them (a game one for tests on the game kit, a plain one otherwise).
function(_vxm_test_pch name libs)
  if(NOT VXM_TEST_PCH)
    return()
  endif()
  if("game_testing" IN_LIST libs)
    set(pch vxm_game_test_pch)
    set(pch_libs game_testing game_dispatch)
    set(pch_headers "${CMAKE_SOURCE_DIR}/game/testing/game_kit.h")
  else()
    set(pch vxm_test_pch)
    set(pch_libs "")
    set(pch_headers "")
  endif()
  if(NOT TARGET ${pch})
    add_library(${pch} OBJECT ${CMAKE_SOURCE_DIR}/tests/support/pch_anchor.cpp)
    target_link_libraries(${pch} PRIVATE ${pch_libs} GTest::gtest GTest::gmock Threads::Threads)
    target_precompile_headers(${pch} PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${pch_headers})
    # Tests on the SDL-based libraries get _REENTRANT from them; the compiler
    # takes a precompiled header only where the macros match, so every test
    # and the header itself have it.
    target_compile_definitions(${pch} PRIVATE _REENTRANT)
  endif()
  target_compile_definitions(${name} PRIVATE _REENTRANT)
  target_precompile_headers(${name} REUSE_FROM ${pch})
  # GCC 12 stops treating the standard library's inlined string code as a
  # system header's once it comes from a precompiled header, and then reports
  # its known false out-of-bounds warnings on ordinary string concatenations.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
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
  add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/test_home.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  _vxm_test_pch(${name} "${T_LIBS}")
  # Value-parameterised tests are named by their suites' name generators; the
  # printed parameter is not added to the CTest name.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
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
    file(GLOB vector_files ${VXM_TESTDATA_DIR}/${data_dir}/*.tsv)
    foreach(vector_file IN LISTS vector_files)
      get_filename_component(vector_name ${vector_file} NAME)
      string(REGEX REPLACE "\\.tsv$" "" vector_name "${vector_name}")
      add_test(NAME ${tool}${separator}${vector_name} COMMAND ${tool} ${vector_file})
      set_tests_properties(${tool}${separator}${vector_name} PROPERTIES LABELS ${label})
    endforeach()
  endif()
endfunction()
