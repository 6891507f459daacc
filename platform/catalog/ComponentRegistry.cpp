/*
 * Keeps component types by name and turns a template's JSON list into checked entries, then into
 * components on an object. Parsing looks each type up and stores a pointer into the registry's
 * map; adding components later calls through that pointer, so entries are used only while the
 * registry holds them.
 */
#include "platform/catalog/ComponentRegistry.h"

#include "platform/engine/Console.h"

namespace Tamsel::Catalog {

// Built on the first call, so registrations made during static initialisation work whichever
// source file runs first.
ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(ComponentType type) {
    // The key is a copy, so the stored type keeps its own name for error messages.
    std::string name = type.name;
    types_[std::move(name)] = std::move(type);
}

// Map nodes do not move, so the pointer survives later registrations; registering the same name
// again changes what it points to.
const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_) names.push_back(name);
    return names;
}

bool ParseComponents(const Json& object, const std::string& where, std::vector<ComponentTemplate>& out,
                     std::string& error) {
    auto list = object.find("components");
    if (list == object.end()) return true;
    if (!list->is_array()) {
        error = where + " has components that are not a list";
        return false;
    }
    // Collected apart, so `out` changes only when the whole list passes.
    std::vector<ComponentTemplate> parsed;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        // With `where` "Seats", the second item is reported as "Seats.components[1]".
        const std::string at = where + ".components[" + std::to_string(i) + "]";
        auto type = item.is_object() ? item.find("type") : item.end();
        if (!item.is_object() || type == item.end() || !type->is_string()) {
            error = at + " has no type name";
            return false;
        }
        const ComponentType* known = ComponentRegistry::Instance().Find(type->get<std::string>());
        if (!known) {
            error = at + " is of unknown component type " + type->get<std::string>();
            return false;
        }
        ComponentTemplate component;
        component.type = known;
        // Without "fields" the default empty object is checked instead.
        if (auto fields = item.find("fields"); fields != item.end()) component.fields = *fields;
        if (!known->check(component.fields, known->name, error)) {
            error = at + ": " + error;
            return false;
        }
        parsed.push_back(std::move(component));
    }
    out = std::move(parsed);
    return true;
}

void AddComponents(Engine::GameObject& object, const std::vector<ComponentTemplate>& components, ReadContext& context) {
    for (const auto& c : components) {
        auto component = c.type->add(object);
        if (!component) continue;
        FieldReader reader(c.fields, c.type->name, context);
        c.type->read(reader, *component);
        // Checked when the template was parsed; a failure here would be a fault of ours.
        if (!reader.ok()) Engine::Console::LogError("template component " + c.type->name + ": " + reader.error());
    }
}

}  // namespace Tamsel::Catalog
