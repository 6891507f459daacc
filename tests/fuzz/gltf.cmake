tamsel_fuzz(gltf SOURCES fuzz_gltf.cpp DEPS tamsel::model)
