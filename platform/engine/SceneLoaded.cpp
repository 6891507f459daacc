/*
 * Keeps the handlers in one process-wide list and calls them when a scene load is raised. Raise
 * walks a copy and checks each entry against the live list, so handlers may change subscriptions
 * meanwhile.
 */
#include "platform/engine/SceneLoaded.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Tamsel::Engine {
namespace {

struct Subscription {
    int id;
    SceneLoaded::Handler handler;
};

// Built on first use, so it also works during static initialisation.
std::vector<Subscription>& Subscriptions() {
    static std::vector<Subscription> subscriptions;
    return subscriptions;
}

int& NextId() {
    static int next = 1;
    return next;
}

}  // namespace

int SceneLoaded::Subscribe(Handler handler) {
    const int id = NextId()++;
    Subscriptions().push_back({id, std::move(handler)});
    return id;
}

void SceneLoaded::Unsubscribe(int id) {
    std::erase_if(Subscriptions(), [id](const Subscription& s) { return s.id == id; });
}

void SceneLoaded::Raise(const std::shared_ptr<Scene>& scene, LoadSceneMode mode) {
    const auto now = Subscriptions();  // a handler may subscribe or leave while it runs
    for (const auto& s : now) {
        // Skips handlers removed earlier in this round; ones added meanwhile wait for the next
        // Raise.
        const bool still = std::any_of(Subscriptions().begin(), Subscriptions().end(),
                                       [&](const Subscription& live) { return live.id == s.id; });
        if (still && s.handler) s.handler(scene, mode);
    }
}

}  // namespace Tamsel::Engine
