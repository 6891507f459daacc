// Animator controllers: layers of states, each state a clip played at a speed, looping or not;
// each layer starts in its default state; a humanoid map names the transform of each humanoid
// bone. Controllers come from .controller assets (JSON) whose clips are glTF animations of
// models named by content address:
//
//   {"name": "Role",
//    "humanoid": {"0": "Hip", "7": "Spine01", "54": "Spine03"},
//    "layers": [{"name": "Base Layer", "weight": 1, "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": {"model": "Assets/Models/RoleAnims.glb",
//                                                     "name": "Idle"}, "speed": 1, "loop": true},
//                           {"name": "Empty"}]}]}
//
// Reading checks the text whole (at most kMaxControllerBytes, nested at most 16 deep, every
// field of its kind, names unique within a layer, the default state one of the layer's);
// binding then refuses the whole controller when a clip is not in its model or a humanoid
// transform is no node of the controller's models ("avatar", when given, names one more).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/HumanoidBone.h"

namespace Tamsel::Model {
class ModelAsset;
}

namespace Tamsel::Engine {

class AnimationClip;

inline constexpr size_t kMaxControllerBytes = 1u << 20;
inline constexpr size_t kMaxControllerLayers = 64;
inline constexpr size_t kMaxControllerStates = 4096;  // per layer

// A controller as its asset describes it, clips by address and name.
struct AnimatorControllerDesc {
    struct Clip {
        std::string model;  // content address of the model
        std::string name;   // its animation's name
    };
    struct State {
        std::string name;
        std::optional<Clip> clip;  // none: the state poses nothing and lasts 1 s
        float speed = 1.0f;
        bool loop = true;
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;
        std::string defaultState;  // empty: the first state
        std::vector<State> states;
    };

    std::string name;
    std::string avatar;  // optional: a model whose nodes the humanoid map may name
    std::array<std::string, kHumanoidBoneCount> humanoid;
    std::vector<Layer> layers;

    // False, with the reason, for a text that is not such a controller.
    static bool Parse(std::string_view text, AnimatorControllerDesc& out, std::string& error);
    // The models it names (avatar first), each once.
    std::vector<std::string> ModelAddresses() const;
};

// A controller with its clips, shared by every animator that plays it.
class AnimatorController {
public:
    struct State {
        std::string name;
        int32_t nameHash = 0;      // StringToHash(name)
        int32_t fullPathHash = 0;  // StringToHash(layer + "." + name)
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1.0f;
        bool loop = true;
        // Seconds of one play: the clip's length over the speed; 1 without a clip or for a
        // clip of no duration.
        float length() const;
        // Seconds of the clip itself (1 without a clip or for one of no duration).
        float clipLength() const;
    };
    struct Layer {
        std::string name;
        float weight = 1.0f;
        int defaultState = 0;
        std::vector<State> states;
        // The state whose short name or full path hashes to `hash`; -1 when none.
        int FindState(int32_t hash) const;
    };

    // Fills in the hashes; layers without states are allowed (they pose nothing).
    AnimatorController(std::string name, std::vector<Layer> layers,
                       std::array<std::string, kHumanoidBoneCount> humanoid = {});

    // The controller with its clips from the models the lookup gives; none, with the reason,
    // when a model is missing, a clip is not in its model or a humanoid transform is no node
    // of the controller's models.
    using ModelLookup = std::function<std::shared_ptr<const Model::ModelAsset>(const std::string& address)>;
    static std::shared_ptr<AnimatorController> Bind(const AnimatorControllerDesc& desc, const ModelLookup& models,
                                                    std::string& error);

    const std::string& name() const { return name_; }
    const std::vector<Layer>& layers() const { return layers_; }
    // The transform name of a humanoid bone; empty when the bone is not mapped.
    const std::string& HumanoidTransformName(HumanoidBone bone) const;
    // Every clip the states play, each once.
    const std::vector<std::shared_ptr<const AnimationClip>>& clips() const { return clips_; }

private:
    std::string name_;
    std::vector<Layer> layers_;
    std::array<std::string, kHumanoidBoneCount> humanoid_;
    std::vector<std::shared_ptr<const AnimationClip>> clips_;
};

// The content object of a .controller entry: the description, checked when read.
class AnimatorControllerAsset {
public:
    static constexpr const char* kTypeName = "AnimatorController";
    static std::shared_ptr<AnimatorControllerAsset> FromBytes(const std::string& name, const std::string& bytes,
                                                              std::string& error);
    const std::string& name() const { return name_; }
    const AnimatorControllerDesc& desc() const { return desc_; }

private:
    std::string name_;
    AnimatorControllerDesc desc_;
};

}  // namespace Tamsel::Engine
