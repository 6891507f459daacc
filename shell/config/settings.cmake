# Key of the channel configuration file (AppChannelConfig.txt, TEA byte form): 11 printable
# ASCII characters, space-padded to 16 by the TEA key rule. It reaches ChannelConfigKey.cpp
# alone, as a compile definition, and is shared by the module and tamsel-tool channel-config;
# nothing logs or prints it. Override at configure time: cmake -DTAMSEL_CHANNEL_CONFIG_KEY=...
set(TAMSEL_CHANNEL_CONFIG_KEY "TmslChnlCfg" CACHE STRING
  "Key of the channel configuration file: 11 printable ASCII characters")
mark_as_advanced(TAMSEL_CHANNEL_CONFIG_KEY)

string(LENGTH "${TAMSEL_CHANNEL_CONFIG_KEY}" key_length)
if(NOT key_length EQUAL 11 OR NOT TAMSEL_CHANNEL_CONFIG_KEY MATCHES "^[ -~]*$")
  message(FATAL_ERROR "TAMSEL_CHANNEL_CONFIG_KEY must be 11 printable ASCII characters")
endif()
foreach(forbidden "\"" "\\" ";")
  string(FIND "${TAMSEL_CHANNEL_CONFIG_KEY}" "${forbidden}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "TAMSEL_CHANNEL_CONFIG_KEY must not contain quotes, backslashes or semicolons")
  endif()
endforeach()

set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ChannelConfigKey.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "TAMSEL_CHANNEL_CONFIG_KEY=\"${TAMSEL_CHANNEL_CONFIG_KEY}\"")
