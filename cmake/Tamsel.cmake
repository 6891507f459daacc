# Project helpers: warnings, libraries, tests and benchmarks.
include(GoogleTest)

set(TAMSEL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)
# GCC 12 at -O3 reports false -Wrestrict warnings inside std::string's own code (GCC bug
# 105329); they say nothing about ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TAMSEL_WARNINGS -Wno-restrict)
endif()

# add_subdirectory for every child folder of DIR that has a CMakeLists.txt.
function(tamsel_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tamsel_library(NAME [SOURCES ...] [GLOB] [DEPS ...] [PRIVATE_DEPS ...])
# A library target tamsel_NAME with alias tamsel::NAME, whose include root is the
# repository root (includes read "platform/engine/GameObject.h"). GLOB takes every
# .cpp below the current folder.
function(tamsel_library name)
  cmake_parse_arguments(ARG "GLOB" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(ARG_GLOB)
    file(GLOB_RECURSE globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(APPEND sources ${globbed})
  endif()
  add_library(tamsel_${name} STATIC ${sources})
  add_library(tamsel::${name} ALIAS tamsel_${name})
  target_include_directories(tamsel_${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(tamsel_${name} PRIVATE ${TAMSEL_WARNINGS})
  target_link_libraries(tamsel_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  set_property(GLOBAL APPEND PROPERTY TAMSEL_LIBRARIES tamsel_${name})
endfunction()

# tamsel_link_all(TARGET): links every tamsel library defined so far, for the programs that
# embed the whole module (tamsel-host, tamsel-tool). Each library is also linked whole, so
# that types which register themselves by name (components, data asset classes) are there
# even when nothing in the program names them.
function(tamsel_link_all target)
  get_property(libraries GLOBAL PROPERTY TAMSEL_LIBRARIES)
  target_link_libraries(${target} PRIVATE ${libraries})
  set(archives)
  foreach(library ${libraries})
    list(APPEND archives "$<TARGET_FILE:${library}>")
  endforeach()
  # One option list: CMake would fold repeated --whole-archive flags into one.
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
endfunction()

# tamsel_test(NAME [THREADS] SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
# THREADS marks a suite whose code has threads of its own (host callbacks, the JVM, sockets):
# it carries the CTest label "threads" and is the only kind registered in a TAMSEL_TSAN tree,
# where the target tamsel-threads-tests builds them all (the others stay out of its build).
if(NOT TARGET tamsel-threads-tests)
  add_custom_target(tamsel-threads-tests)
endif()
function(tamsel_test name)
  cmake_parse_arguments(ARG "THREADS" "" "SOURCES;DEPS" ${ARGN})
  add_executable(test-${name} ${ARG_SOURCES})
  target_compile_options(test-${name} PRIVATE ${TAMSEL_WARNINGS})
  target_include_directories(test-${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(test-${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test-${name} PRIVATE
    TAMSEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TAMSEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(TAMSEL_TSAN AND NOT ARG_THREADS)
    set_target_properties(test-${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  elseif(ARG_THREADS)
    gtest_discover_tests(test-${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS threads)
    add_dependencies(tamsel-threads-tests test-${name})
  else()
    gtest_discover_tests(test-${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()

# tamsel_fuzz(NAME SOURCES ... DEPS ...): the fuzz target fuzz-NAME. With TAMSEL_FUZZ it is a
# libFuzzer program (scripts/fuzz runs it); otherwise it is linked with the replay main and
# ctest replays its kept inputs in tests/fuzz/corpus/NAME/.
function(tamsel_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(TAMSEL_FUZZ)
    add_executable(fuzz-${name} ${ARG_SOURCES})
    target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    add_executable(fuzz-${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    add_test(NAME fuzz.replay.${name} COMMAND fuzz-${name} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  endif()
  target_compile_options(fuzz-${name} PRIVATE ${TAMSEL_WARNINGS})
  target_include_directories(fuzz-${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(fuzz-${name} PRIVATE ${ARG_DEPS})
endfunction()

# tamsel_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program, bin/bench-NAME.
function(tamsel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(bench-${name} ${ARG_SOURCES})
  target_compile_options(bench-${name} PRIVATE ${TAMSEL_WARNINGS})
  target_include_directories(bench-${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench-${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
