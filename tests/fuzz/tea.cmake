tamsel_fuzz(tea SOURCES fuzz_tea.cpp DEPS tamsel::core_cipher)
