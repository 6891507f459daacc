tamsel_fuzz(tables SOURCES fuzz_tables.cpp DEPS tamsel::shell_config tamsel::tables_tool)
