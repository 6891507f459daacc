tamsel_fuzz(frame SOURCES fuzz_frame.cpp DEPS tamsel::bridge)
