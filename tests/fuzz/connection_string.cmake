tamsel_fuzz(connection_string SOURCES fuzz_connection_string.cpp DEPS tamsel::shell_store)
