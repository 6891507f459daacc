/*
 * Exposes FashionTest to the scripts and remembers which of its callbacks a script state has set.
 * Each callback name gets a getter and a setter; the setter also notes the object and member in a
 * list kept per state. Release walks that list and empties those callbacks, so they do not outlast
 * the state that supplied them.
 */
#include "shell/devtools/DevtoolsBindings.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/script/Callbacks.h"
#include "shell/devtools/FashionTest.h"
#include "shell/scriptapi/ScriptApiSupport.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::HotScripts {
namespace {

using Callback = Common::Action FashionTest::*;

// The FashionTest objects whose callbacks a state set; those it set are cleared with its holds.
struct SetCallbacks {
    // Weak, so that noting a callback does not keep its component alive; Release skips objects
    // that are already gone.
    std::vector<std::pair<std::weak_ptr<FashionTest>, Callback>> set;
};

void Release(SetCallbacks& held) {
    for (const auto& [weak, member] : held.set) {
        if (auto test = weak.lock()) test.get()->*member = {};
    }
}

void BindCallback(const char* name, Callback member) {
    auto& info = Script::ClassOf<FashionTest>();
    info.getters[name] = [member](lua_State* S) -> int {
        auto self = Script::Detail::Self<FashionTest>(S);
        Script::Lua<Common::Action>::Push(S, self.get()->*member);
        return 1;
    };
    info.setters[name] = [member](lua_State* S) -> int {
        auto self = Script::Detail::Self<FashionTest>(S);
        self.get()->*member = Script::Lua<Common::Action>::Get(S, 2);
        auto& held = ScriptApi::PerState<SetCallbacks>(S, "FashionTest.callbacks", Release).set;
        // Setting the same callback again on one object adds no second entry. An expired entry
        // locks to null and so never matches self.
        const bool known = std::any_of(held.begin(), held.end(), [&](const auto& entry) {
            return entry.second == member && entry.first.lock() == self;
        });
        if (!known) held.emplace_back(self, member);
        return 0;
    };
}

void BindFashionTest(lua_State* L, ScriptHolds&) {
    Script::ClassBuilder<FashionTest> test(L, "Tamsel.HotScripts.FashionTest");
    test.Base<Engine::Component>().Method("Init", &FashionTest::Init);
    Bindings::AsComponent(test);
    BindCallback("captureCallback", &FashionTest::captureCallback);
    BindCallback("showBodyCallback", &FashionTest::showBodyCallback);
    BindCallback("showFaceCallback", &FashionTest::showFaceCallback);
}

}  // namespace

void RegisterDevtoolsBindings() { ScriptRegistrations::AddExtension("FashionTest", BindFashionTest); }

}  // namespace Tamsel::HotScripts
