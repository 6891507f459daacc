# Runs tamsel-tool store query on a fresh database: statements with a result, then a refused
# statement and a refused connection string, each with one error line and exit 1.
# -DTOOL=<tamsel-tool> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(db "URI=file:${WORK}/tool.db")

file(WRITE ${WORK}/make.sql "CREATE TABLE t (id INTEGER, name TEXT);
INSERT INTO t VALUES (1, 'O''Brien'), (2, NULL);
SELECT id, name FROM t ORDER BY id;")
execute_process(COMMAND ${TOOL} store query ${db} INPUT_FILE ${WORK}/make.sql OUTPUT_VARIABLE out
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "{\"columns\":[\"id\",\"name\"],\"rows\":[[\"1\",\"O'Brien\"],[\"2\",null]]}\n")
  message(FATAL_ERROR "query: exit ${rc}, stdout '${out}', stderr '${err}'")
endif()

file(WRITE ${WORK}/bad.sql "SELEC 1")
execute_process(COMMAND ${TOOL} store query ${db} INPUT_FILE ${WORK}/bad.sql OUTPUT_VARIABLE out
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^tamsel-tool store: near \"SELEC\": syntax error\n$" OR NOT out STREQUAL "")
  message(FATAL_ERROR "bad SQL: exit ${rc}, stdout '${out}', stderr '${err}'")
endif()

execute_process(COMMAND ${TOOL} store query "${db};Version=3" INPUT_FILE ${WORK}/make.sql OUTPUT_VARIABLE out
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^tamsel-tool store: the connection string takes no options[^\n]*\n$")
  message(FATAL_ERROR "options: exit ${rc}, stdout '${out}', stderr '${err}'")
endif()

execute_process(COMMAND ${TOOL} store query INPUT_FILE ${WORK}/make.sql RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "missing connection string: exit ${rc}")
endif()
