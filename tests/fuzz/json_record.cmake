include(${CMAKE_SOURCE_DIR}/tests/protocol/TestRecords.cmake)
tamsel_fuzz(json_record SOURCES fuzz_json_record.cpp DEPS tamsel::protocol tamsel_test_records)
