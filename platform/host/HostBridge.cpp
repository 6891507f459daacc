/*
 * Holds the process-wide current bridge behind a mutex and makes host objects through it.
 */
#include "platform/host/HostBridge.h"

#include <mutex>

namespace Tamsel::Java {

namespace {
std::mutex g_currentMutex;
std::shared_ptr<HostBridge> g_current;
}  // namespace

// The base class is initialised before the members, so it reads both strings before they are moved
// away.
JavaException::JavaException(std::string className, std::string message)
    : std::runtime_error(message.empty() ? className : className + ": " + message),
      className_(std::move(className)),
      message_(std::move(message)) {}

std::shared_ptr<HostBridge> HostBridge::Current() {
    std::lock_guard lock(g_currentMutex);
    // The returned copy keeps the bridge alive even if SetCurrent replaces it meanwhile.
    return g_current;
}

void HostBridge::SetCurrent(std::shared_ptr<HostBridge> bridge) {
    std::lock_guard lock(g_currentMutex);
    g_current = std::move(bridge);
}

std::shared_ptr<HostObject> CreateHostObject(std::string_view className) {
    const auto bridge = HostBridge::Current();
    return bridge ? bridge->Create(className) : nullptr;
}

}  // namespace Tamsel::Java
