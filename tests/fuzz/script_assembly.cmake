tamsel_fuzz(script_assembly SOURCES fuzz_script_assembly.cpp DEPS tamsel::shell_scripthost)
