include(${CMAKE_SOURCE_DIR}/tests/protocol/TestRecords.cmake)
tamsel_fuzz(record SOURCES fuzz_record.cpp DEPS tamsel::protocol tamsel_test_records)
# The generator of the record and json_record seeds (see make_record_seeds.cpp for its use).
if(NOT TAMSEL_FUZZ)
  add_executable(make_record_seeds make_record_seeds.cpp)
  target_compile_options(make_record_seeds PRIVATE ${TAMSEL_WARNINGS})
  target_include_directories(make_record_seeds PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(make_record_seeds PRIVATE tamsel::protocol tamsel_test_records nlohmann_json::nlohmann_json)
  add_test(NAME fuzz.seeds.record COMMAND make_record_seeds --check ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/record
                                          ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/json_record)
endif()
