/*
 * Holds the build's key as one string that callers share by reference.
 */
#include "shell/config/ChannelConfigKey.h"

#ifndef TAMSEL_CHANNEL_CONFIG_KEY
#error "TAMSEL_CHANNEL_CONFIG_KEY is set by shell/config/settings.cmake"
#endif

namespace Tamsel {

const std::string& ChannelConfigKey() {
    static const std::string key = TAMSEL_CHANNEL_CONFIG_KEY;
    // sizeof counts the literal's closing zero, so 11 characters make 12.
    static_assert(sizeof(TAMSEL_CHANNEL_CONFIG_KEY) == 12, "the channel-configuration key has 11 characters");
    return key;
}

}  // namespace Tamsel
