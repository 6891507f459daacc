tamsel_fuzz(tables SOURCES fuzz_tables.cpp DEPS tamsel::shell_config tamsel::objstream tamsel::objstream_writer tamsel::tables_tool)
