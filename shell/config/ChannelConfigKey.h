// The key of the channel configuration file: a build setting of 11 printable characters
// (TAMSEL_CHANNEL_CONFIG_KEY, see settings.cmake), shared by the module and tamsel-tool.
// Nothing logs or prints it.
#pragma once

#include <string>

namespace Tamsel {

const std::string& ChannelConfigKey();

}  // namespace Tamsel
