tamsel_fuzz(des SOURCES fuzz_des.cpp DEPS tamsel::core_cipher)
