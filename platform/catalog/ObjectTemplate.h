// Object templates and scenes as content: JSON trees of named scene objects.
//
//   template: {"name": "Lamp", "active": true, "children": [{"name": "Bulb"}]}
//   scene:    {"name": "Room", "objects": [<template>, ...]}
//
// A template is checked whole before any object is made (names are texts, "active" a flag,
// nesting at most 64 deep and at most 10000 objects), so a bad one makes nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tamsel::Engine {
class GameObject;
}

namespace Tamsel::Catalog {

struct ObjectTemplate {
    std::string name;
    bool active = true;
    std::vector<ObjectTemplate> children;

    static bool Parse(const std::string& json, ObjectTemplate& out, std::string& error);
    // Makes the objects under `parent` (none: at the root of the scene being built or the
    // active scene).
    std::shared_ptr<Engine::GameObject> Instantiate(const std::shared_ptr<Engine::GameObject>& parent) const;
};

struct SceneTemplate {
    std::string name;
    std::vector<ObjectTemplate> objects;

    static bool Parse(const std::string& json, SceneTemplate& out, std::string& error);
};

}  // namespace Tamsel::Catalog
