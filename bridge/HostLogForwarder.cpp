/*
 * Passes each log line to the host channel, at once on the main thread and otherwise through a
 * posted closure, with a per-thread flag that drops lines raised during forwarding.
 */
#include "bridge/HostLogForwarder.h"

#include "platform/host/MainThreadDispatcher.h"

namespace Tamsel {

namespace {
thread_local bool t_forwarding = false;

void Forward(ICallNativeChannel& channel, int level, const std::string& tag, const std::string& text) {
    if (t_forwarding) return;
    t_forwarding = true;
    // The destructor clears the flag even when the host call throws; otherwise this thread would
    // forward nothing more.
    struct Reset {
        ~Reset() { t_forwarding = false; }
    } reset;
    channel.OnUnityLog(level, tag, text);
}
}  // namespace

HostLogForwarder::HostLogForwarder(ICallNativeChannel& channel) : channel_(&channel) {
    auto& dispatcher = Java::MainThreadDispatcher::Instance();
    if (!dispatcher.attached()) dispatcher.Attach();
}

void HostLogForwarder::operator()(int level, const std::string& tag, const std::string& text) const {
    auto& dispatcher = Java::MainThreadDispatcher::Instance();
    if (dispatcher.IsMainThread()) {
        Forward(*channel_, level, tag, text);
        return;
    }
    ICallNativeChannel* channel = channel_;
    // The closure copies the texts and the channel pointer, not this, so it may outlive the
    // forwarder.
    dispatcher.Post([channel, level, tag, text] { Forward(*channel, level, tag, text); });
}

}  // namespace Tamsel
