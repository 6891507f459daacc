tamsel_fuzz(body_shape SOURCES fuzz_body_shape.cpp DEPS tamsel::avatar_rig tamsel::avatar_rigdemo)
