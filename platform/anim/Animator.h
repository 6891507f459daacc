// The animator component: plays the states of its controller on the objects below its own,
// one state per layer at a time, with cross-fades between them.
//
// Play, CrossFade and CrossFadeInFixedTime are requests: each waits for the next update of
// the animator, and a later request for the same layer replaces an earlier one. An update
// first applies the waiting requests, then advances the layers' time and poses the objects;
// an update by 0 applies them without advancing time. The frame's animation step (after
// Update and the routines) updates every enabled animator by the frame's game time.
//
// Time is normalized per state: 0 at its start, 1 at the end of its first play; a looping
// state goes on past 1 (1.5 is half-way through its second play), a state that does not
// loop stops at 1 and holds its last pose. A cross-fade blends the current and the next
// state linearly over its duration, then the next state becomes the current one. Layers are
// posed in order over the rest pose (what the animated objects held when the animator bound),
// each overriding the ones before it by its weight (the first always counts fully); what no
// state of a layer animates keeps the pose below it, so every property some clip animates is
// written in every update. Unknown states and layers are one console warning each and change
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanoidBone.h"
#include "platform/anim/StateHash.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/mesh/AnimationClip.h"

namespace Tamsel::Engine {

class SkinnedMeshRenderer;

// What a layer is playing, as Get*AnimatorStateInfo reports it; all zero for no state.
struct AnimatorStateInfo {
    int32_t fullPathHash = 0;   // StringToHash("Layer.State")
    int32_t shortNameHash = 0;  // StringToHash("State")
    float normalizedTime = 0;
    float length = 0;  // seconds of one play
    float speed = 0;
    bool loop = false;
    // True when the name is the state's short name or its full path.
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    // Play's default time: a state already current (or being faded to) goes on from where it
    // is; any other starts at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    static int32_t StringToHash(std::string_view name) { return Tamsel::Engine::StringToHash(name); }

    std::shared_ptr<const AnimatorController> runtimeAnimatorController() const { return controller_; }
    // Every layer starts over in its default state at time 0.
    void set_runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    // A factor on the time of every state (1: as authored; 0 stops time).
    float speed = 1.0f;

    int layerCount() const;
    // Empty, with a warning, for a layer that does not exist.
    std::string GetLayerName(int layer) const;
    // -1 when no layer has the name.
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool HasState(int layer, int32_t stateHash) const;

    // layer -1: the first layer that has the state. normalizedTime: where the state starts.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // The duration and the target's start time as fractions of the target state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFade(int32_t stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    // The duration and the target's start time in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int32_t stateHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    // Applies the waiting requests, advances time by deltaTime seconds (times speed) and poses.
    void Update(float deltaTime);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state a cross-fade is moving to; all zero when the layer is in no transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // The transform of a humanoid bone as the controller maps it, found by name below the
    // animator's object; none when the bone is not mapped or no transform has the name.
    std::shared_ptr<Transform> GetBoneTransform(HumanoidBone bone) const;
    // Finds the animated transforms and humanoid bones again (after the hierarchy changed).
    void Rebind();

protected:
    using Component::Update;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerRun {
        int current = -1;
        float currentTime = 0;  // normalized
        int next = -1;
        float nextTime = 0;
        float elapsed = 0;   // seconds into the transition
        float duration = 0;  // seconds of the transition
        float weight = 1;
    };
    struct Request {
        int state = -1;
        float time = 0;      // normalized start, or kKeepTime
        float duration = 0;  // seconds of a cross-fade; 0 plays at once
        bool fade = false;
    };
    // One animated property of one object, with its place in the value buffers.
    struct Slot {
        std::weak_ptr<Transform> transform;
        std::weak_ptr<SkinnedMeshRenderer> skinned;  // blend-shape weights
        AnimatedProperty property = AnimatedProperty::LocalPosition;
        int width = 3;
        int offset = 0;
    };
    struct BoundClip {
        const AnimationClip* clip = nullptr;
        std::vector<int> channelSlot;  // per channel; -1 when its object is not there
    };

    // The layer a request names, resolving -1 to the first layer with the state; -1 with a
    // warning when there is none.
    int ResolveLayer(int layer, int32_t stateHash, std::string_view what) const;
    static Request Fade(float duration, float offset);
    void Request_(int32_t stateHash, int layer, std::string_view what, Request request, bool timeInSeconds);
    void EnsureBound();
    void Bind();
    void ApplyRequests();
    void Advance(float deltaTime);
    void Pose();
    void ReadSlot(const Slot& slot, float* values) const;
    // Samples a state's clip into `values`, stamping the slots it writes with `stamp`.
    void SampleState(int layer, int state, float normalizedTime, std::vector<float>& values, std::vector<int>& stamps,
                     int stamp);
    AnimatorStateInfo InfoOf(int layer, int state, float normalizedTime) const;
    void Warn(const std::string& text) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerRun> layers_;
    std::vector<std::optional<Request>> pending_;
    int hookId_ = 0;

    bool bound_ = false;
    std::vector<Slot> slots_;
    std::vector<BoundClip> clips_;                        // as controller_->clips()
    std::vector<std::vector<int>> stateClip_;             // per layer and state: index into clips_ or -1
    std::vector<float> rest_, pose_, sampleA_, sampleB_;  // per slot offset
    std::vector<int> stampA_, stampB_;
    int stamp_ = 0;
    mutable std::array<std::weak_ptr<Transform>, kHumanoidBoneCount> bones_;
};

}  // namespace Tamsel::Engine
