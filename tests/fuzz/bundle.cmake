tamsel_fuzz(bundle SOURCES fuzz_bundle.cpp DEPS tamsel::catalog)
