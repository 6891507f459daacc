# Runs tamsel-tool tea on INPUT: encrypt, decrypt, compare; then a refused length.
# -DTOOL=<tamsel-tool> -DINPUT=<file> -DWORK=<scratch folder>
file(MAKE_DIRECTORY ${WORK})
set(key "tool test key with more than sixteen characters")

execute_process(COMMAND ${TOOL} tea encrypt --key ${key} INPUT_FILE ${INPUT} OUTPUT_FILE ${WORK}/sample.tea
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "encrypt failed (${rc}): ${err}")
endif()
file(SIZE ${INPUT} plain_size)
file(SIZE ${WORK}/sample.tea cipher_size)
math(EXPR expected "(${plain_size} + ${plain_size} % 2) * 4")
if(NOT cipher_size EQUAL expected)
  message(FATAL_ERROR "ciphertext is ${cipher_size} bytes, expected ${expected}")
endif()

execute_process(COMMAND ${TOOL} tea decrypt --key=${key} INPUT_FILE ${WORK}/sample.tea OUTPUT_FILE ${WORK}/sample.out
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "decrypt failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${INPUT} ${WORK}/sample.out RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "round trip changed the file")
endif()

# A wrong key deciphers to other bytes; the format cannot tell.
execute_process(COMMAND ${TOOL} tea decrypt --key other INPUT_FILE ${WORK}/sample.tea OUTPUT_FILE ${WORK}/wrong.out
  RESULT_VARIABLE rc)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${INPUT} ${WORK}/wrong.out RESULT_VARIABLE differ)
if(NOT rc EQUAL 0 OR differ EQUAL 0)
  message(FATAL_ERROR "a wrong key should decipher to different bytes")
endif()

# 7 bytes are no TEA byte form: exit 1 with the argument error's text, nothing written.
file(WRITE ${WORK}/short.tea "1234567")
execute_process(COMMAND ${TOOL} tea decrypt --key ${key} INPUT_FILE ${WORK}/short.tea OUTPUT_VARIABLE out
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "Decrypt Data array len must be at least 8 \\* N\\." OR NOT out STREQUAL "")
  message(FATAL_ERROR "short input: exit ${rc}, stderr '${err}', stdout '${out}'")
endif()
if(err MATCHES "tool test key")
  message(FATAL_ERROR "the key was printed")
endif()

# Empty input cannot be enciphered.
file(WRITE ${WORK}/empty.bin "")
execute_process(COMMAND ${TOOL} tea encrypt --key ${key} INPUT_FILE ${WORK}/empty.bin RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "Encrypt Data array len must be at least 1\\.")
  message(FATAL_ERROR "empty input: exit ${rc}, stderr '${err}'")
endif()

# No key: a usage error.
execute_process(COMMAND ${TOOL} tea encrypt INPUT_FILE ${INPUT} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "missing --key: exit ${rc}")
endif()
