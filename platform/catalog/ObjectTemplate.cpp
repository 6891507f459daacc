#include "platform/catalog/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include "platform/catalog/JsonSyntax.h"
#include "platform/engine/GameObject.h"

namespace Tamsel::Catalog {
namespace {

using nlohmann::json;

constexpr int kMaxDepth = 64;
constexpr int kMaxObjects = 10000;

bool ReadObject(const json& node, int depth, int& count, ObjectTemplate& out, std::string& error) {
    if (depth > kMaxDepth || ++count > kMaxObjects) {
        error = "object template is nested too deep or holds too many objects";
        return false;
    }
    if (!node.is_object()) {
        error = "an object of the template is not a JSON object";
        return false;
    }
    auto name = node.find("name");
    if (name == node.end() || !name->is_string()) {
        error = "an object of the template has no name";
        return false;
    }
    out.name = name->get<std::string>();
    if (auto active = node.find("active"); active != node.end()) {
        if (!active->is_boolean()) {
            error = "object " + out.name + " has a non-boolean active flag";
            return false;
        }
        out.active = active->get<bool>();
    }
    if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) {
            error = "object " + out.name + " has children that are not a list";
            return false;
        }
        for (const auto& child : *children) {
            ObjectTemplate made;
            if (!ReadObject(child, depth + 1, count, made, error)) return false;
            out.children.push_back(std::move(made));
        }
    }
    return true;
}

}  // namespace

bool ObjectTemplate::Parse(const std::string& text, ObjectTemplate& out, std::string& error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "object template is not valid JSON" + JsonSyntaxPlace(text);
        return false;
    }
    int count = 0;
    ObjectTemplate parsed;
    if (!ReadObject(root, 0, count, parsed, error)) return false;
    out = std::move(parsed);
    return true;
}

bool SceneTemplate::Parse(const std::string& text, SceneTemplate& out, std::string& error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("name") || !root["name"].is_string()) {
        error = "scene is not a JSON object with a name" + JsonSyntaxPlace(text);
        return false;
    }
    SceneTemplate parsed;
    parsed.name = root["name"].get<std::string>();
    const json objects = root.value("objects", json::array());
    if (!objects.is_array()) {
        error = "scene objects are not a list";
        return false;
    }
    int count = 0;
    for (const auto& node : objects) {
        ObjectTemplate made;
        if (!ReadObject(node, 0, count, made, error)) return false;
        parsed.objects.push_back(std::move(made));
    }
    out = std::move(parsed);
    return true;
}

std::shared_ptr<Engine::GameObject> ObjectTemplate::Instantiate(const std::shared_ptr<Engine::GameObject>& parent) const {
    auto object = Engine::GameObject::Create(name);
    if (parent) object->SetParent(parent);
    for (const auto& child : children) child.Instantiate(object);
    if (!active) object->SetActive(false);
    return object;
}

}  // namespace Tamsel::Catalog
