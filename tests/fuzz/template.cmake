tamsel_fuzz(template SOURCES fuzz_template.cpp DEPS tamsel::catalog)
