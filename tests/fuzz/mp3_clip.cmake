tamsel_fuzz(mp3_clip SOURCES fuzz_mp3_clip.cpp DEPS tamsel::audio)
