// The listener object handed to the host: a proxy of the host's interface
// com.tamsel.app.unity.AndroidJavaProxyListener whose calls, by their Java names, go to the
// receiver's methods (the host's onJoinRoom to joinRoom).
#pragma once

#include <memory>
#include <span>
#include <string>

#include "bridge/ITamselMessageChannel.h"
#include "platform/host/HostBridge.h"

namespace Tamsel {

class TamselAndroidMessage {
public:
    class Proxy {
    public:
        static constexpr const char* kInterface = "com.tamsel.app.unity.AndroidJavaProxyListener";

        explicit Proxy(ITamselMessageChannel& receiver) : receiver(&receiver) {}

        // The host object of this listener, made through the bridge.
        std::shared_ptr<Java::HostProxy> Create(Java::HostBridge& bridge) const;
        // One call of the host: its method and arguments passed to the receiver unchanged.
        // A method the interface does not have, or arguments of other Java types, raise a
        // JavaException for the host.
        void Invoke(const std::string& method, std::span<const Java::JavaValue> args) const;

        ITamselMessageChannel* receiver;
    };
};

}  // namespace Tamsel
