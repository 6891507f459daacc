tamsel_fuzz(content_build SOURCES fuzz_content_build.cpp DEPS tamsel::catalog)
