tamsel_fuzz(serialiser_json SOURCES fuzz_serialiser_json.cpp DEPS tamsel::shell_scripthost)
