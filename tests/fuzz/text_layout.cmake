tamsel_fuzz(text_layout SOURCES fuzz_text_layout.cpp DEPS tamsel::ui)
