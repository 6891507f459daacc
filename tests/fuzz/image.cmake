tamsel_fuzz(image SOURCES fuzz_image.cpp DEPS tamsel::catalog)
