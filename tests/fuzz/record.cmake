include(${CMAKE_SOURCE_DIR}/tests/protocol/TestRecords.cmake)
tamsel_fuzz(record SOURCES fuzz_record.cpp DEPS tamsel::protocol tamsel_test_records)
