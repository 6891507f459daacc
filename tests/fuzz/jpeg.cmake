tamsel_fuzz(jpeg SOURCES fuzz_jpeg.cpp DEPS tamsel::image)
