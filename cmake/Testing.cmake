# Test helpers shared by every folder.
#
# vp_add_native_test(<name> SOURCES ... LIBS ...)
#   A GoogleTest executable built by the native compiler, run by ctest.
# vp_add_wine_test(<name> SOURCES ... LIBS ... [GUI])
#   A GoogleTest executable built with winelib and run under wine on the
#   test run's own Xvfb and wine prefix (the "wine" fixture starts both).
# vp_add_fuzz_target(<name> SOURCE <file> CORPUS <dir> LIBS ...)
#   The libFuzzer entry point in <file> is always built into <name>_replay,
#   which ctest runs over every input kept in <dir>; with VP_FUZZ and clang
#   it is also built as the fuzzer <name>.

set(VP_WINE_RUN ${CMAKE_SOURCE_DIR}/tests/wine/run.sh)
set(VP_WINE_STATE ${CMAKE_BINARY_DIR}/wine)

# Without GoogleTest both leave the test out: nothing else depends on it.
if(NOT GTest_FOUND)
  message(STATUS "GoogleTest not found: the GoogleTest programs are left out")
endif()

function(vp_add_native_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT GTest_FOUND)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS native)
endfunction()

function(vp_add_wine_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VP_WIN32 OR NOT GTest_FOUND)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/wine)
  vp_win32_target(${name})
  add_test(NAME ${name} COMMAND ${VP_WINE_RUN} ${VP_WINE_STATE} $<TARGET_FILE:${name}>.so)
  set_tests_properties(${name} PROPERTIES LABELS wine FIXTURES_REQUIRED wine RESOURCE_LOCK wine_display TIMEOUT 300)
endfunction()

function(vp_add_fuzz_target name)
  cmake_parse_arguments(F "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  add_executable(${name}_replay ${F_SOURCE} ${CMAKE_SOURCE_DIR}/tests/fuzz_replay.cpp)
  target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${F_CORPUS})
  set_tests_properties(${name}_replay PROPERTIES LABELS native)
  if(VP_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${F_SOURCE})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
  endif()
endfunction()
