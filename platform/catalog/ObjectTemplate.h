// Object templates and scenes as content: JSON trees of named scene objects.
//
//   template: {"name": "Lamp", "active": true, "tag": "MainCamera", "layer": 5,
//              "position": [0, 1, 0], "rotation": [0, 0, 0, 1],
//              "scale": [1, 1, 1], "components": [{"type": "...", "fields": {...}}],
//              "children": [{"name": "Bulb"}]}
//   scene:    {"name": "Room", "objects": [<template>, ...]}
//
// A template is checked whole before any object is made (names are texts, "active" a flag,
// nesting at most 64 deep and at most 10000 objects, the local pose finite numbers, the
// components of registered types with well-typed fields, see ComponentRegistry.h), so a bad
// one makes nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/catalog/ComponentRegistry.h"

namespace Tamsel::Engine {
class GameObject;
}
namespace Tamsel::Model {
class ModelAsset;
}

namespace Tamsel::Catalog {

struct ObjectTemplate {
    std::string name;
    bool active = true;
    std::string tag = "Untagged";
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentTemplate> components;
    std::vector<ObjectTemplate> children;

    static bool Parse(const std::string& json, ObjectTemplate& out, std::string& error);
    // Makes the objects under `parent` (none: at the root of the scene being built or the
    // active scene), with their local poses. The tree is built inactive, its components'
    // fields and references set, and then activated, so creation steps see the whole tree.
    std::shared_ptr<Engine::GameObject> Instantiate(const std::shared_ptr<Engine::GameObject>& parent) const;

private:
    std::shared_ptr<Engine::GameObject> Build(const std::shared_ptr<Engine::GameObject>& parent,
                                              ReadContext& context) const;
};

// The content of a GameObject entry: an object template (JSON) or a model (.glb, see
// platform/model/ModelAsset.h), told apart by the model's signature.
class TemplateContent {
public:
    // `key` names the content (a model's root object takes its file name without extension).
    static bool Parse(const std::string& key, const std::string& bytes, TemplateContent& out, std::string& error);
    std::shared_ptr<Engine::GameObject> Instantiate(const std::shared_ptr<Engine::GameObject>& parent) const;

private:
    ObjectTemplate template_;
    std::shared_ptr<const Model::ModelAsset> model_;
};

struct SceneTemplate {
    std::string name;
    std::vector<ObjectTemplate> objects;

    static bool Parse(const std::string& json, SceneTemplate& out, std::string& error);
};

}  // namespace Tamsel::Catalog
