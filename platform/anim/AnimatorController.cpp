/*
 * Turns controller text into a checked description, and that description into a controller whose
 * states hold their clips. The readers walk the parsed JSON from layers down to states and throw
 * on the first bad field, which Parse catches and reports as its error text. Bind then fetches
 * each model the description names, resolves clip names against them, checks the humanoid names
 * and hands the result to the constructor, which fills in hashes and the clip list. Parse needs no
 * models, so a text can pass it and still be refused by Bind.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/anim/StateHash.h"
#include "platform/mesh/AnimationClip.h"
#include "platform/model/ModelAsset.h"

namespace Tamsel::Engine {
namespace {

using json = nlohmann::json;

constexpr int kMaxDepth = 16;

// Thrown inside the reader only; Parse turns it into its error result.
struct ReadError {
    std::string what;
};

// Call this only from code that runs inside Parse's try block, which catches ReadError and nothing
// else. A where path such as "layers[0].states[2].clip" is built up by the callers, so the message
// points at the exact field.
[[noreturn]] void Fail(std::string what) { throw ReadError{std::move(what)}; }

// An explicit null counts as absent, so "clip": null reads as a state without a clip. The pointer
// leads into the object passed in and lives only as long as that does.
const json* Member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// An empty text is refused even for an optional field, so an empty result can only mean that the
// field was absent. The avatar and defaultState fields rely on this.
std::string Text(const json& object, const char* key, const std::string& where, bool required) {
    const json* value = Member(object, key);
    if (!value) {
        if (required) Fail(where + "." + key + " is missing");
        return {};
    }
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        Fail(where + "." + key + " must be a non-empty text");
    }
    return value->get<std::string>();
}

float Number(const json& object, const char* key, const std::string& where, float fallback, float lo, float hi) {
    const json* value = Member(object, key);
    if (!value) return fallback;
    if (!value->is_number()) Fail(where + "." + key + " must be a number");
    const double v = value->get<double>();
    // Both bounds are inclusive, and the check is made on the double before narrowing: a weight of
    // 1.00000001 is refused here, though as a float it would round to 1.
    if (!std::isfinite(v) || v < lo || v > hi) {
        Fail(where + "." + key + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return static_cast<float>(v);
}

bool Flag(const json& object, const char* key, const std::string& where, bool fallback) {
    const json* value = Member(object, key);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(where + "." + key + " must be true or false");
    return value->get<bool>();
}

AnimatorControllerDesc::State ReadState(const json& node, const std::string& where) {
    if (!node.is_object()) Fail(where + " must be an object");
    AnimatorControllerDesc::State state;
    state.name = Text(node, "name", where, true);
    // The clip as a whole is optional, but once present it needs both model and name.
    if (const json* clip = Member(node, "clip")) {
        if (!clip->is_object()) Fail(where + ".clip must be an object");
        state.clip = AnimatorControllerDesc::Clip{Text(*clip, "model", where + ".clip", true),
                                                  Text(*clip, "name", where + ".clip", true)};
    }
    // Speed 0 is accepted, so code that divides by the speed has to handle it, as State::length
    // does.
    state.speed = Number(node, "speed", where, 1.0f, 0.0f, 1000.0f);
    state.loop = Flag(node, "loop", where, true);
    return state;
}

AnimatorControllerDesc::Layer ReadLayer(const json& node, const std::string& where) {
    if (!node.is_object()) Fail(where + " must be an object");
    AnimatorControllerDesc::Layer layer;
    layer.name = Text(node, "name", where, true);
    layer.weight = Number(node, "weight", where, 1.0f, 0.0f, 1.0f);
    layer.defaultState = Text(node, "defaultState", where, false);
    const json* states = Member(node, "states");
    if (states && !states->is_array()) Fail(where + ".states must be a list");
    // Checked before the loop, so an oversized list is refused without reading a single state.
    if (states && states->size() > kMaxControllerStates) {
        Fail(where + ".states holds more than " + std::to_string(kMaxControllerStates) + " states");
    }
    std::set<std::string> names;
    if (states) {
        for (size_t i = 0; i < states->size(); ++i) {
            auto state = ReadState((*states)[i], where + ".states[" + std::to_string(i) + "]");
            if (!names.insert(state.name).second) Fail(where + " has two states named " + state.name);
            layer.states.push_back(std::move(state));
        }
    }
    // Has to wait until all states are read, since the default may be any of them. A layer without
    // states can therefore name no default.
    if (!layer.defaultState.empty() && !names.count(layer.defaultState)) {
        Fail(where + ".defaultState " + layer.defaultState + " is no state of the layer");
    }
    return layer;
}

void ReadHumanoid(const json& node, AnimatorControllerDesc& out) {
    if (!node.is_object()) Fail("humanoid must be an object of bone numbers");
    for (const auto& [key, value] : node.items()) {
        int bone = -1;
        // The length and digit tests come before stoi, so it can neither throw nor overflow. "54"
        // becomes 54, while "100", "-1" and "Hip" leave bone at -1 and are refused below.
        if (!key.empty() && key.size() <= 2 &&
            std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            bone = std::stoi(key);
        }
        if (bone < 0 || bone >= kHumanoidBoneCount) Fail("humanoid." + key + " is no humanoid bone number (0 to 54)");
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            Fail("humanoid." + key + " must be a transform name");
        }
        out.humanoid[static_cast<size_t>(bone)] = value.get<std::string>();
    }
}

}  // namespace

// Writes out only on success and error only on failure; a refused text leaves the caller's
// description as it was.
bool AnimatorControllerDesc::Parse(std::string_view text, AnimatorControllerDesc& out, std::string& error) {
    if (text.size() > kMaxControllerBytes) {
        error = "the controller is larger than " + std::to_string(kMaxControllerBytes) + " bytes";
        return false;
    }
    // Values nested too deep are dropped as they are read and refuse the text afterwards, so
    // that no deep tree is ever built.
    bool tooDeep = false;
    // The final false turns off the library's exceptions: a syntax error comes back as a discarded
    // value, which is tested below. Once tooDeep is set, the callback drops everything that
    // follows.
    const json root = json::parse(
        text.begin(), text.end(),
        [&tooDeep](int depth, json::parse_event_t, json&) {
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    // Tested first because dropping values can also leave the root discarded, and the text would
    // then be reported as not being a JSON object.
    if (tooDeep) {
        error = "the controller is nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    if (root.is_discarded() || !root.is_object()) {
        error = "the controller is not a JSON object";
        return false;
    }
    // Filled apart from out, so that a failure half-way through the layers leaves nothing partial
    // behind.
    AnimatorControllerDesc desc;
    try {
        desc.name = Text(root, "name", "controller", false);
        desc.avatar = Text(root, "avatar", "controller", false);
        if (const json* humanoid = Member(root, "humanoid")) ReadHumanoid(*humanoid, desc);
        const json* layers = Member(root, "layers");
        if (!layers || !layers->is_array() || layers->empty()) Fail("layers must be a list of at least one layer");
        if (layers->size() > kMaxControllerLayers) {
            Fail("layers holds more than " + std::to_string(kMaxControllerLayers) + " layers");
        }
        std::set<std::string> names;
        for (size_t i = 0; i < layers->size(); ++i) {
            auto layer = ReadLayer((*layers)[i], "layers[" + std::to_string(i) + "]");
            if (!names.insert(layer.name).second) Fail("two layers are named " + layer.name);
            desc.layers.push_back(std::move(layer));
        }
    } catch (const ReadError& e) {
        error = e.what;
        return false;
    }
    out = std::move(desc);
    return true;
}

// Addresses come in order of first use. Bind loads exactly this list, so every place that names a
// model must be added here too.
std::vector<std::string> AnimatorControllerDesc::ModelAddresses() const {
    std::vector<std::string> addresses;
    auto add = [&](const std::string& address) {
        if (!address.empty() && std::find(addresses.begin(), addresses.end(), address) == addresses.end()) {
            addresses.push_back(address);
        }
    };
    add(avatar);
    for (const auto& layer : layers) {
        for (const auto& state : layer.states) {
            if (state.clip) add(state.clip->model);
        }
    }
    return addresses;
}

// Never zero or negative, so callers can divide by it.
float AnimatorController::State::clipLength() const {
    const float seconds = clip ? clip->length() : 0.0f;
    return seconds > 0.0f ? seconds : 1.0f;
}

// A 2 s clip at speed 4 lasts 0.5 s. At speed 0 the division is skipped and the clip's own 2 s are
// given.
float AnimatorController::State::length() const { return speed > 0.0f ? clipLength() / speed : clipLength(); }

// The first match in list order wins, whether it matched by short name or by full path.
int AnimatorController::Layer::FindState(int32_t hash) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    }
    return -1;
}

AnimatorController::AnimatorController(std::string name, std::vector<Layer> layers,
                                       std::array<std::string, kHumanoidBoneCount> humanoid)
    : name_(std::move(name)), layers_(std::move(layers)), humanoid_(std::move(humanoid)) {
    for (auto& layer : layers_) {
        // An index out of range falls back to the first state. In a layer without states even 0 is
        // no valid index, so users of defaultState must check the list first.
        if (layer.defaultState < 0 || layer.defaultState >= static_cast<int>(layer.states.size()))
            layer.defaultState = 0;
        for (auto& state : layer.states) {
            state.nameHash = StringToHash(state.name);
            state.fullPathHash = StringToHash(layer.name + "." + state.name);
            // Compared by pointer, not by name: two states sharing a clip add it once, while clips
            // of the same name from two models are both kept.
            if (state.clip && std::find(clips_.begin(), clips_.end(), state.clip) == clips_.end()) {
                clips_.push_back(state.clip);
            }
        }
    }
}

const std::string& AnimatorController::HumanoidTransformName(HumanoidBone bone) const {
    // Static, so the returned reference stays valid after the call for a bone out of range.
    static const std::string kNone;
    const int index = static_cast<int>(bone);
    return index >= 0 && index < kHumanoidBoneCount ? humanoid_[static_cast<size_t>(index)] : kNone;
}

// Returns a complete controller or none: the first missing model, clip or transform sets error and
// ends the binding.
std::shared_ptr<AnimatorController> AnimatorController::Bind(const AnimatorControllerDesc& desc,
                                                             const ModelLookup& models, std::string& error) {
    // Keeps the models alive while their clips and nodes are searched. The finished controller
    // holds the clips but not the models.
    std::vector<std::pair<std::string, std::shared_ptr<const Model::ModelAsset>>> loaded;
    for (const auto& address : desc.ModelAddresses()) {
        // An empty lookup is treated as finding no model, since calling an empty std::function
        // would throw.
        auto model = models ? models(address) : nullptr;
        if (!model) {
            error = "controller " + desc.name + ": the model " + address + " is not there";
            return nullptr;
        }
        loaded.emplace_back(address, std::move(model));
    }
    auto modelAt = [&](const std::string& address) {
        for (const auto& [a, model] : loaded) {
            if (a == address) return model;
        }
        return std::shared_ptr<const Model::ModelAsset>();
    };
    std::vector<Layer> layers;
    for (const auto& l : desc.layers) {
        Layer layer;
        layer.name = l.name;
        layer.weight = l.weight;
        for (const auto& s : l.states) {
            State state;
            state.name = s.name;
            state.speed = s.speed;
            state.loop = s.loop;
            if (s.clip) {
                // The dereference relies on ModelAddresses having listed every state's model, so
                // modelAt finds it in loaded. The pointer modelAt returns is a temporary that may
                // end before the loop body runs; loaded is what keeps the model there.
                for (const auto& clip : modelAt(s.clip->model)->clips()) {
                    if (clip && clip->name() == s.clip->name) {
                        state.clip = clip;
                        break;
                    }
                }
                if (!state.clip) {
                    error = "controller " + desc.name + ": state " + l.name + "." + s.name + " names the clip " +
                            s.clip->name + ", which the model " + s.clip->model + " does not hold";
                    return nullptr;
                }
            }
            // Taken before the push, the size is the index this state is about to get: 2 for the
            // third state. When no default is named, the layer keeps index 0.
            if (s.name == l.defaultState) layer.defaultState = static_cast<int>(layer.states.size());
            layer.states.push_back(std::move(state));
        }
        layers.push_back(std::move(layer));
    }
    for (int bone = 0; bone < kHumanoidBoneCount; ++bone) {
        const std::string& name = desc.humanoid[static_cast<size_t>(bone)];
        if (name.empty()) continue;
        // One model holding the node is enough. The avatar is among those searched, so a bone may
        // name a node that no clip's model has.
        const bool found = std::any_of(loaded.begin(), loaded.end(), [&](const auto& entry) {
            const auto& nodes = entry.second->nodes();
            return std::any_of(nodes.begin(), nodes.end(), [&](const auto& node) { return node.name == name; });
        });
        if (!found) {
            error = "controller " + desc.name + ": the humanoid bone " + std::string(HumanoidBoneName(bone)) +
                    " names the transform " + name + ", which none of its models holds";
            return nullptr;
        }
    }
    return std::make_shared<AnimatorController>(desc.name, std::move(layers), desc.humanoid);
}

// Only reads and checks the text; clips are not looked up until the description goes through Bind.
// The asset's name is the one given here and is independent of the optional name inside the text.
std::shared_ptr<AnimatorControllerAsset> AnimatorControllerAsset::FromBytes(const std::string& name,
                                                                            const std::string& bytes,
                                                                            std::string& error) {
    auto asset = std::make_shared<AnimatorControllerAsset>();
    asset->name_ = name;
    if (!AnimatorControllerDesc::Parse(bytes, asset->desc_, error)) {
        error = name + ": " + error;
        return nullptr;
    }
    return asset;
}

}  // namespace Tamsel::Engine
