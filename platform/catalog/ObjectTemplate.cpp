/*
 * Turns template and scene JSON into plain trees of ObjectTemplate, and those trees into live
 * scene objects. Parsing recurses through ReadObject, which checks each node and stops at the
 * first error; no engine object is made at that stage. Instantiate then builds the tree, with one
 * ReadContext shared by all its objects so that references between them can be resolved at the
 * end. TemplateContent puts models and templates behind the same two steps, parse and instantiate.
 */
#include "platform/catalog/ObjectTemplate.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/catalog/JsonSyntax.h"
#include "platform/engine/GameObject.h"
#include "platform/model/ModelAsset.h"

namespace Tamsel::Catalog {
namespace {

// Insertion-ordered, so that the maps among components' fields keep their order.
using json = nlohmann::ordered_json;

// A local pose member: `n` finite numbers; absent keeps the default.
bool ReadPose(const json& node, const char* key, int n, float* out, const std::string& name, std::string& error) {
    // Members of out may already be overwritten when a later one fails, so callers must drop the
    // object on false.
    auto it = node.find(key);
    if (it == node.end()) return true;
    if (!it->is_array() || static_cast<int>(it->size()) != n) {
        error = "object " + name + " has a " + key + " that is not a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        const auto& v = (*it)[static_cast<size_t>(i)];
        // Tested as a float, the type that is stored: 1e39 is finite as a double but not as a
        // float, and is refused.
        if (!v.is_number() || !std::isfinite(v.get<float>())) {
            error = "object " + name + " has a " + key + " that is not a list of " + std::to_string(n) + " numbers";
            return false;
        }
        out[i] = v.get<float>();
    }
    return true;
}

constexpr int kMaxDepth = 64;
constexpr int kMaxObjects = 10000;

// Reads one node and, by recursion, its children into out. On false, out is half filled, so the
// Parse functions read into a local object and hand it over only on success.
bool ReadObject(const json& node, int depth, int& count, ObjectTemplate& out, std::string& error) {
    // The outermost object has depth 0, so depth 64 passes and 65 is refused, which also bounds
    // the recursion. The count is shared by the whole tree: object 10000 passes, the next one
    // fails.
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
    if (auto tag = node.find("tag"); tag != node.end()) {
        if (!tag->is_string()) {
            error = "object " + out.name + " has a tag that is not a text";
            return false;
        }
        out.tag = tag->get<std::string>();
    }
    if (auto layer = node.find("layer"); layer != node.end()) {
        // Compared as 64 bits before narrowing, since 4294967296 cut to 32 bits would pass as
        // layer 0. A number written 5.0 is not an integer here and is refused.
        if (!layer->is_number_integer() || layer->get<int64_t>() < 0 || layer->get<int64_t>() > 31) {
            error = "object " + out.name + " has a layer that is not a whole number from 0 to 31";
            return false;
        }
        out.layer = layer->get<int>();
    }
    // In file order x, y, z, w; the preset is the identity, used when the node has no rotation.
    float rotation[4] = {0, 0, 0, 1};
    if (!ReadPose(node, "position", 3, &out.position.x, out.name, error) ||
        !ReadPose(node, "rotation", 4, rotation, out.name, error) ||
        !ReadPose(node, "scale", 3, &out.scale.x, out.name, error)) {
        return false;
    }
    // The glm constructor takes w first, hence the reordering.
    const glm::quat q(rotation[3], rotation[0], rotation[1], rotation[2]);
    // A quaternion this short has no usable direction to normalise. Other lengths are accepted and
    // scaled to 1: [0, 0, 0, 2] becomes the identity.
    if (glm::length(q) < 1e-6f) {
        error = "object " + out.name + " has a zero rotation";
        return false;
    }
    out.rotation = glm::normalize(q);
    if (!ParseComponents(node, "object " + out.name, out.components, error)) return false;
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
        // The parse above reports failure without throwing or saying where, so the text is parsed
        // a second time to find the place.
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
    // The order matters: the name may be read from a const object only once contains has confirmed
    // it.
    if (root.is_discarded() || !root.is_object() || !root.contains("name") || !root["name"].is_string()) {
        // The place is empty when the text is valid JSON that merely lacks a name.
        error = "scene is not a JSON object with a name" + JsonSyntaxPlace(text);
        return false;
    }
    SceneTemplate parsed;
    parsed.name = root["name"].get<std::string>();
    // An absent list means an empty scene, but an explicit null is not a list and is refused.
    const json objects = root.value("objects", json::array());
    if (!objects.is_array()) {
        error = "scene objects are not a list";
        return false;
    }
    // One count for all objects of the scene, so the limit of 10000 holds for the scene as a
    // whole, while depth starts at 0 for each listed object.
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
    ReadContext context;
    auto root = Engine::GameObject::Create(name);
    // Must come before the parent, the children and the components are attached; otherwise they
    // would join a live object before their fields are set.
    root->SetActive(false);
    if (parent) root->SetParent(parent);
    context.root = root;
    root->set_tag(tag);
    root->set_layer(layer);
    // Children are built with their components before the root's own are added. In a Lamp with a
    // child Bulb, the components of Bulb come first.
    for (const auto& child : children) child.Build(root, context);
    root->transform().SetLocalPositionAndRotation(position, rotation);
    root->transform().set_localScale(scale);
    AddComponents(*root, components, context);
    // Runs only after the last component is added, because a reference may point to an object
    // built later than the one that holds it.
    for (const auto& resolve : context.resolvers) resolve();
    context.resolvers.clear();
    // Last step, once references are set; a template marked inactive stays inactive.
    root->SetActive(active);
    return root;
}

// Makes one descendant and its subtree, children's components before its own. It leaves the
// resolvers in context for Instantiate to run, since the rest of the tree may not exist yet.
std::shared_ptr<Engine::GameObject> ObjectTemplate::Build(const std::shared_ptr<Engine::GameObject>& parent,
                                                          ReadContext& context) const {
    auto object = Engine::GameObject::Create(name);
    object->SetParent(parent);
    object->set_tag(tag);
    object->set_layer(layer);
    object->transform().SetLocalPositionAndRotation(position, rotation);
    object->transform().set_localScale(scale);
    if (!active) object->SetActive(false);
    for (const auto& child : children) child.Build(object, context);
    AddComponents(*object, components, context);
    return object;
}

bool TemplateContent::Parse(const std::string& key, const std::string& bytes, TemplateContent& out,
                            std::string& error) {
    // The signature is tested first; anything that does not look like a model is read as JSON, and
    // its errors are those of a template.
    if (Model::ModelAsset::LooksLikeGlb(bytes)) {
        auto model = Model::ModelAsset::FromBytes(key, bytes, error);
        if (!model) return false;
        out.model_ = std::move(model);
        return true;
    }
    return ObjectTemplate::Parse(bytes, out.template_, error);
}

std::shared_ptr<Engine::GameObject> TemplateContent::Instantiate(
    const std::shared_ptr<Engine::GameObject>& parent) const {
    // A set model_ decides the kind; template_ then holds just its defaults and is not used.
    return model_ ? model_->Instantiate(parent) : template_.Instantiate(parent);
}

}  // namespace Tamsel::Catalog
