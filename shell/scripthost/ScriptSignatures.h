// How a callback signature is registered (step 4 of the registrations): a part of the module
// whose operations take script callbacks of a shape that is not registered yet registers it
// here, in its binding, with the types of its own:
//
//   RegisterActionSignature<std::shared_ptr<TamselCallInfo::AudioVolumeInfos>>();
//   RegisterFuncSignature<bool, std::shared_ptr<TamselCallInfo::AudioVolumeInfo>>();
//
// An action of at most three values also serves as an event listener's signature. Registering
// a signature again changes nothing.
#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

#include "core/events/EventCenter.h"
#include "platform/script/Callbacks.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel {

namespace SignatureDetail {
template <class... A, size_t... I>
void BroadcastWith([[maybe_unused]] lua_State* L, int eventId, [[maybe_unused]] int first, std::index_sequence<I...>) {
    std::tuple<A...> args{Script::Lua<A>::Get(L, first + static_cast<int>(I))...};
    std::apply([eventId](const A&... a) { Common::EventCenter::Broadcast(eventId, a...); }, args);
}
}  // namespace SignatureDetail

template <class... A>
void RegisterActionSignature() {
    const Script::Signature& signature = Script::SignatureOf<void(A...)>();
    if constexpr (sizeof...(A) <= Common::EventDispatcher::kMaxParameters) {
        const std::string name = signature.name;
        AddEventSignature(name, EventSignature{[name](const Script::ScriptRef& fn) {
                                                   // Its target is the script function, so the same
                                                   // function is one listener.
                                                   return Common::EventListener(Common::Delegate<A...>(
                                                       [fn, name](A... a) { Script::CallScript<void>(fn, name, a...); },
                                                       fn.identity(), "script listener"));
                                               },
                                               [](lua_State* L, int eventId, int first) {
                                                   SignatureDetail::BroadcastWith<A...>(
                                                       L, eventId, first, std::index_sequence_for<A...>{});
                                               }});
    }
}

template <class R, class... A>
void RegisterFuncSignature() {
    Script::SignatureOf<R(A...)>();
}

}  // namespace Tamsel
