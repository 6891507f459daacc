# The test-only records of tests/protocol/idl (every shape the generator knows) as a library
# of their own, shared by the protocol tests and the fuzz targets.
include_guard(GLOBAL)
file(GLOB_RECURSE sample_idl CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/protocol/idl/*.tars)
tamsel_generate_records(sample_sources ROOT ${CMAKE_SOURCE_DIR}/tests/protocol/idl PREFIX testing FILES ${sample_idl})
add_library(tamsel_test_records STATIC ${sample_sources})
target_include_directories(tamsel_test_records PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_compile_options(tamsel_test_records PRIVATE ${TAMSEL_WARNINGS})
target_link_libraries(tamsel_test_records PUBLIC tamsel::tars)
