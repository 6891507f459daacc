tamsel_fuzz(catalog SOURCES fuzz_catalog.cpp DEPS tamsel::catalog)
