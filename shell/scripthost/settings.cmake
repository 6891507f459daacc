# Build settings of the script host. They reach ScriptHostSettings.cpp alone, as compile
# definitions; nothing logs or prints them. Override at configure time:
#   cmake -DTAMSEL_SCRIPT_TEA_KEY=<32 characters> -DTAMSEL_SCRIPT_PUBLIC_KEY=<64 hex digits> ...
# TAMSEL_SCRIPT_PUBLIC_KEY empty: the assembly loads without a signature check.
set(TAMSEL_SCRIPT_TEA_KEY "TamselHotScriptAssemblyKey000000" CACHE STRING
  "TEA key of the script assembly: 32 printable ASCII characters, of which TEA uses the first 16")
set(TAMSEL_SCRIPT_PUBLIC_KEY "" CACHE STRING
  "Ed25519 public key (64 hex digits) that signs the script assembly; empty: no signature check")
mark_as_advanced(TAMSEL_SCRIPT_TEA_KEY TAMSEL_SCRIPT_PUBLIC_KEY)

if(NOT TAMSEL_SCRIPT_TEA_KEY MATCHES "^[ -~]*$")
  message(FATAL_ERROR "TAMSEL_SCRIPT_TEA_KEY must be printable ASCII")
endif()
foreach(forbidden "\"" "\\" ";")
  string(FIND "${TAMSEL_SCRIPT_TEA_KEY}" "${forbidden}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "TAMSEL_SCRIPT_TEA_KEY must not contain quotes, backslashes or semicolons")
  endif()
endforeach()
if(NOT TAMSEL_SCRIPT_PUBLIC_KEY STREQUAL "" AND NOT TAMSEL_SCRIPT_PUBLIC_KEY MATCHES "^[0-9A-Fa-f]+$")
  message(FATAL_ERROR "TAMSEL_SCRIPT_PUBLIC_KEY must be 64 hex digits or empty")
endif()
string(LENGTH "${TAMSEL_SCRIPT_PUBLIC_KEY}" tamsel_public_key_length)
if(NOT tamsel_public_key_length EQUAL 0 AND NOT tamsel_public_key_length EQUAL 64)
  message(FATAL_ERROR "TAMSEL_SCRIPT_PUBLIC_KEY must be 64 hex digits or empty")
endif()

set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ScriptHostSettings.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "TAMSEL_SCRIPT_TEA_KEY=\"${TAMSEL_SCRIPT_TEA_KEY}\"" "TAMSEL_SCRIPT_PUBLIC_KEY=\"${TAMSEL_SCRIPT_PUBLIC_KEY}\"")
