tamsel_fuzz(shader_variants SOURCES fuzz_shader_variants.cpp DEPS tamsel::catalog)
