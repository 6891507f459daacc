// Component types that templates and scenes can hold, by name, each with its field reader.
// A component type registers itself once, at namespace scope in its own source file:
//
//   const Tamsel::Catalog::RegisterComponent<AudioRoomChairCfgMgr> kChairCfgMgr{"AudioRoomChairCfgMgr"};
//
// (the fields come from the type's ReadFields, see SerialisedFields.h), with the type's
// destructor defined in the same file so that programs using the type link the registration
// (see DataAsset.h). A template names
// them in an object's "components" list:
//
//   {"name": "Seats", "components": [{"type": "AudioRoomChairCfgMgr", "fields": {...}}]}
//
// Parsing a template checks every component's type and fields; making the objects adds the
// components with their fields set before any of them is created (the tree is activated
// once it stands), then fills in references to objects of the template.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/Component.h"

namespace Tamsel::Catalog {

struct ComponentType {
    std::string name;
    // Adds a new component of the type to an object.
    std::function<std::shared_ptr<Engine::Component>(Engine::GameObject&)> add;
    // Reads fields into a component of the type.
    std::function<void(FieldReader&, Engine::Component&)> read;
    // Checks fields on a component not attached to anything.
    std::function<bool(const Json& fields, const std::string& where, std::string& error)> check;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();
    // A second registration of a name replaces the first.
    void Register(ComponentType type);
    const ComponentType* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, ComponentType> types_;
};

template <class T>
struct RegisterComponent {
    explicit RegisterComponent(std::string name) {
        ComponentType type;
        type.name = name;
        type.add = [](Engine::GameObject& go) -> std::shared_ptr<Engine::Component> { return go.AddComponent<T>(); };
        type.read = [](FieldReader& reader, Engine::Component& component) {
            ReadFields(reader, static_cast<T&>(component));
        };
        type.check = [](const Json& fields, const std::string& where, std::string& error) {
            T scratch;  // fields are plain data: a detached component takes them without running anything
            ReadContext context;
            return ReadRecord(fields, where, context, scratch, error);
        };
        ComponentRegistry::Instance().Register(std::move(type));
    }
};

// One component of a template object, checked when the template was parsed.
struct ComponentTemplate {
    const ComponentType* type = nullptr;
    Json fields = Json::object();
};

// Reads an object's "components" list (absent: none).
bool ParseComponents(const Json& object, const std::string& where, std::vector<ComponentTemplate>& out,
                     std::string& error);
// Adds the components to `object`, reading their fields with `context` (whose resolvers run
// once the whole tree is made).
void AddComponents(Engine::GameObject& object, const std::vector<ComponentTemplate>& components, ReadContext& context);

}  // namespace Tamsel::Catalog
