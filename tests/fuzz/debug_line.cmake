tamsel_fuzz(debug_line SOURCES fuzz_debug_line.cpp DEPS tamsel::net)
