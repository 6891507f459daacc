// Forwards the module's log lines to the host's onUnityLog; the network manager installs it as
// UnityLogHelper::nativeLogCallback. A line raised while a line is being forwarded (by the
// host's own call, say) is not forwarded again, so a host whose onUnityLog fails and logs
// cannot loop. A line raised on a thread the module does not own reaches the host through the
// main-thread dispatcher, never by a host call from that thread.
#pragma once

#include <string>

#include "bridge/ICallNativeChannel.h"

namespace Tamsel {

class HostLogForwarder {
public:
    // Made on the main thread; the channel outlives it.
    explicit HostLogForwarder(ICallNativeChannel& channel);
    void operator()(int level, const std::string& tag, const std::string& text) const;

private:
    ICallNativeChannel* channel_;
};

}  // namespace Tamsel
