tamsel_fuzz(anim_text SOURCES fuzz_anim_text.cpp DEPS tamsel::avatar_capture tamsel::anim)
