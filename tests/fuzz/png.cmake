tamsel_fuzz(png SOURCES fuzz_png.cpp DEPS tamsel::image)
