// The script component: the native component that stands for an instance of a script class
// derived from Engine.ScriptBehaviour. It holds the script object and its domain, and calls
// the class's Awake (creation), Start (first run) and Update (per frame) methods, each looked
// up once and called only when the class declares it. It forwards nothing else.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/script/Binding.h"

namespace Tamsel {

class ScriptComponent : public Engine::Component {
public:
    // Gives the component its script object and runs the creation step, which now calls the
    // script's Awake (at once when the engine has already created the component, else when it
    // does). The object's field __component is set to this component.
    void Attach(lua_State* L, int objectIndex);
    // Drops the script object (its domain is going away); nothing is called any more.
    void Detach();

    const Script::ScriptObject& instance() const { return instance_; }
    // The identity of the script object's class (its metatable), for exact class matches.
    const void* scriptClass() const { return classIdentity_; }
    // The script's ToString when its class has one, else the class's full name.
    std::string ToString() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void CallScript(const Script::ScriptRef& method, const char* name) const;

    Script::ScriptObject instance_;
    const void* classIdentity_ = nullptr;
    std::string className_;
    Script::ScriptRef awake_, start_, update_, toString_;
    bool engineAwoken_ = false;
    bool scriptAwoken_ = false;
};

}  // namespace Tamsel
