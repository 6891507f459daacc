# Key settings of the scripts' cipher helpers (EncriptUtil). They reach EncriptUtil.cpp
# alone, as compile definitions; nothing logs or prints them. Override at configure time:
#   cmake -DTAMSEL_TEA_KEY=... -DTAMSEL_DES_KEY=<16 hex digits> ...
set(TAMSEL_TEA_KEY "TMSLC510730" CACHE STRING
  "TEA key text of EncriptUtil (printable ASCII; space-padded or cut to 16 characters)")
set(TAMSEL_DES_KEY "54616D73656C3344" CACHE STRING
  "DES key and initialisation vector of EncriptUtil: 8 bytes as 16 hex digits")
mark_as_advanced(TAMSEL_TEA_KEY TAMSEL_DES_KEY)

if(NOT TAMSEL_TEA_KEY MATCHES "^[ -~]*$")
  message(FATAL_ERROR "TAMSEL_TEA_KEY must be printable ASCII")
endif()
foreach(forbidden "\"" "\\" ";")
  string(FIND "${TAMSEL_TEA_KEY}" "${forbidden}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "TAMSEL_TEA_KEY must not contain quotes, backslashes or semicolons")
  endif()
endforeach()
if(NOT TAMSEL_DES_KEY MATCHES "^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$")
  message(FATAL_ERROR "TAMSEL_DES_KEY must be exactly 16 hex digits")
endif()

set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/EncriptUtil.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "TAMSEL_TEA_KEY=\"${TAMSEL_TEA_KEY}\"" "TAMSEL_DES_KEY=\"${TAMSEL_DES_KEY}\"")
