include(${CMAKE_SOURCE_DIR}/tests/protocol/TestRecords.cmake)
tamsel_fuzz(tup SOURCES fuzz_tup.cpp DEPS tamsel::protocol tamsel_test_records)
