tamsel_fuzz(wav SOURCES fuzz_wav.cpp DEPS tamsel::audio tamsel::io)
