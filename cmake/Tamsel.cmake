# Project helpers: warnings, libraries, tests and benchmarks.
include(GoogleTest)

set(TAMSEL_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)
# GCC 12 at -O3 reports false -Wrestrict warnings inside std::string's own code (GCC bug
# 105329); they say nothing about ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND TAMSEL_WARNINGS -Wno-restrict)
endif()

# tamsel_add_subdirectories(DIR [EXCEPT NAME ...]): add_subdirectory for every child folder of
# DIR that has a CMakeLists.txt, in name order, leaving out the children named after EXCEPT.
function(tamsel_add_subdirectories dir)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(child_name ${child} NAME)
    if(child_name IN_LIST ARG_EXCEPT)
      continue()
    endif()
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tamsel_library(NAME [SOURCES ...] [GLOB] [DEPS ...] [PRIVATE_DEPS ...])
# A library target tamsel_NAME with alias tamsel::NAME, whose include root is the
# repository root (includes read "platform/engine/GameObject.h"). GLOB takes every
# .cpp below the current folder. The folder is the library's own: the layering check lets
# its files include the folders of the libraries it links, and only those.
# tamsel_library(NAME INTERFACE DEPS ...) makes a library of no sources of its own that
# links the DEPS (an umbrella such as tamsel::core); it owns no folder.
function(tamsel_library name)
  cmake_parse_arguments(ARG "GLOB;INTERFACE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_INTERFACE)
    add_library(tamsel_${name} INTERFACE)
    add_library(tamsel::${name} ALIAS tamsel_${name})
    target_link_libraries(tamsel_${name} INTERFACE ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY TAMSEL_GRAPH_LIBRARIES tamsel_${name})
    return()
  endif()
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
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET tamsel_${name} PROPERTY TAMSEL_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY TAMSEL_LIBRARIES tamsel_${name})
  set_property(GLOBAL APPEND PROPERTY TAMSEL_GRAPH_LIBRARIES tamsel_${name})
endfunction()

# tamsel_link_all(TARGET): links every tamsel library, for the programs that embed the whole
# module (tamsel-host, tamsel-tool). The link is made once the whole tree is configured, so
# libraries defined after the program count too. Each library is also linked whole, so that
# types which register themselves by name (components, data asset classes) are there even
# when nothing in the program names them.
function(tamsel_link_all target)
  # A deferred call reads its arguments when it runs: the target's name goes in as text.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _tamsel_link_all_now [[${target}]])")
endfunction()
function(_tamsel_link_all_now target)
  get_property(libraries GLOBAL PROPERTY TAMSEL_LIBRARIES)
  target_link_libraries(${target} PRIVATE ${libraries})
  set(archives)
  foreach(library ${libraries})
    list(APPEND archives "$<TARGET_FILE:${library}>")
  endforeach()
  # One option list: CMake would fold repeated --whole-archive flags into one.
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
endfunction()

# tamsel_write_link_graph(FILE): writes, for every tamsel library, its folder and the tamsel
# libraries it links (LINK_LIBRARIES) and passes on to its users (INTERFACE_LINK_LIBRARIES),
# one library a line: "NAME<TAB>FOLDER<TAB>LINKS<TAB>EXPORTS", lists separated by spaces,
# "-" for no folder. tools/layering reads it.
function(_tamsel_graph_names out)
  set(names)
  foreach(item ${ARGN})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST tamsel_graph_libraries)
      string(REGEX REPLACE "^tamsel_" "" item ${item})
      list(APPEND names ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(JOIN names " " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()
function(tamsel_write_link_graph file)
  get_property(tamsel_graph_libraries GLOBAL PROPERTY TAMSEL_GRAPH_LIBRARIES)
  set(lines "")
  foreach(library ${tamsel_graph_libraries})
    get_target_property(folder ${library} TAMSEL_FOLDER)
    if(NOT folder)
      set(folder "-")
    endif()
    get_target_property(links ${library} LINK_LIBRARIES)
    get_target_property(exports ${library} INTERFACE_LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    if(NOT exports)
      set(exports "")
    endif()
    list(FILTER exports EXCLUDE REGEX "^\\$<LINK_ONLY:")
    _tamsel_graph_names(link_names ${links})
    _tamsel_graph_names(export_names ${exports})
    string(REGEX REPLACE "^tamsel_" "" name ${library})
    string(APPEND lines "${name}\t${folder}\t${link_names}\t${export_names}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()

# tamsel_test(NAME [THREADS] [JVM] SOURCES ... DEPS ...): a GoogleTest program registered with CTest.
# THREADS marks a suite whose code has threads of its own (host callbacks, the JVM, sockets):
# it carries the CTest label "threads" and is the only kind registered in a TAMSEL_TSAN tree,
# where the target tamsel-threads-tests builds them all (the others stay out of its build).
# JVM marks a suite that starts a JVM with JNI checks: a JNI check's warning fails the test.
if(NOT TARGET tamsel-threads-tests)
  add_custom_target(tamsel-threads-tests)
endif()
function(tamsel_test name)
  cmake_parse_arguments(ARG "THREADS;JVM" "" "SOURCES;DEPS" ${ARGN})
  set(extra_properties)
  if(ARG_JVM)
    set(extra_properties FAIL_REGULAR_EXPRESSION "(WARNING|FATAL ERROR) in native method")
  endif()
  add_executable(test-${name} ${ARG_SOURCES})
  target_compile_options(test-${name} PRIVATE ${TAMSEL_WARNINGS})
  target_include_directories(test-${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(test-${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test-${name} PRIVATE
    TAMSEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TAMSEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(TAMSEL_TSAN AND NOT ARG_THREADS)
    set_target_properties(test-${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  elseif(ARG_THREADS)
    gtest_discover_tests(test-${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 LABELS threads ${extra_properties})
    add_dependencies(tamsel-threads-tests test-${name})
  else()
    gtest_discover_tests(test-${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600 ${extra_properties})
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
