/*
 * Plays the controller's state clips on a hierarchy of objects, layer by layer. Play and the
 * cross-fade calls only leave a request per layer in pending_; Update binds if needed, applies the
 * requests, advances the normalized times and writes the pose. Bind maps clip channels to slots,
 * ranges of floats at the same offset in rest_, pose_, sampleA_ and sampleB_, and reads the rest
 * pose. Pose starts from that rest pose, blends each layer over the ones before it and then sets
 * the transforms and blend shapes. While the component is enabled, a frame hook drives Update.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/mesh/SkinnedMeshRenderer.h"

namespace Tamsel::Engine {
namespace {

// Swaps NaN or an infinity for the fallback, since one such value would spread through later times
// and blends.
float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Blends n floats of a property from a toward b by t.
void Blend(AnimatedProperty property, int n, const float* a, const float* b, float t, float* out) {
    if (property == AnimatedProperty::LocalRotation && n == 4) {
        // Along the shorter arc, renormalised.
        const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
        // A quaternion and its negative are the same rotation, so b is flipped when it lies on the
        // far side. With a = (0,0,0,1) and b = (0,0,0,-1) the dot is -1, b is turned into a and
        // the blend stays at a; unflipped, t = 0.5 would give length zero.
        const float sign = dot < 0.0f ? -1.0f : 1.0f;
        float q[4];
        float length = 0.0f;
        for (int i = 0; i < 4; ++i) {
            q[i] = a[i] + (sign * b[i] - a[i]) * t;
            length += q[i] * q[i];
        }
        length = std::sqrt(length);
        // q is complete before out is written, because Pose passes the same memory as a and out. A
        // zero length cannot be normalised and keeps a.
        for (int i = 0; i < 4; ++i) out[i] = length > 0.0f ? q[i] / length : a[i];
        return;
    }
    // Each element is read before it is written, so out may be a. Going from 2 toward 6 by 0.25
    // gives 3.
    for (int i = 0; i < n; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int32_t hash = StringToHash(name);
    // Two zero hashes mean no state, so a name must not match them even if it hashed to zero. Both
    // the short name and the full path are accepted.
    return (shortNameHash != 0 || fullPathHash != 0) && (hash == shortNameHash || hash == fullPathHash);
}

// Starts over with another controller: a layer begins in its default state, or in -1 when it has
// no states, while running fades and waiting requests are dropped. The cleared bound_ makes the
// next Update bind to the new clips.
void Animator::set_runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    pending_.clear();
    if (controller_) {
        for (const auto& layer : controller_->layers()) {
            LayerRun run;
            run.current = layer.states.empty() ? -1 : layer.defaultState;
            run.weight = layer.weight;
            layers_.push_back(run);
        }
        pending_.resize(layers_.size());
    }
    bound_ = false;
}

// Counts the running layers, which are none without a controller; the range checks built on it
// therefore also guard the uses of controller_.
int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Warn("has no layer " + std::to_string(layer));
        return {};
    }
    return controller_->layers()[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < layerCount(); ++i) {
        if (controller_->layers()[static_cast<size_t>(i)].name == name) return i;
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Warn("has no layer " + std::to_string(layer));
        return 0.0f;
    }
    // The first layer is the base and counts fully, whatever weight is stored for it; Pose treats
    // it the same way.
    return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) {
        Warn("has no layer " + std::to_string(layer));
        return;
    }
    layers_[static_cast<size_t>(layer)].weight = std::clamp(Finite(weight, 0.0f), 0.0f, 1.0f);
}

bool Animator::HasState(int layer, int32_t stateHash) const {
    return layer >= 0 && layer < layerCount() &&
           controller_->layers()[static_cast<size_t>(layer)].FindState(stateHash) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Request request;
    request.time = normalizedTime;
    // The quoted name serves only the warnings; the lookup goes by hash.
    Request_(StringToHash(stateName), layer, "\"" + std::string(stateName) + "\"", request, false);
}

void Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
    Request request;
    request.time = normalizedTime;
    Request_(stateHash, layer, "with hash " + std::to_string(stateHash), request, false);
}

// Holds the caller's raw numbers; Request_ checks them and converts their units.
Animator::Request Animator::Fade(float duration, float offset) {
    Request request;
    request.fade = true;
    request.duration = duration;
    request.time = offset;
    return request;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    // The closing false marks duration and offset as shares of the target state's length.
    Request_(StringToHash(stateName), layer, "\"" + std::string(stateName) + "\"",
             Fade(normalizedTransitionDuration, normalizedTimeOffset), false);
}

void Animator::CrossFade(int32_t stateHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    Request_(stateHash, layer, "with hash " + std::to_string(stateHash),
             Fade(normalizedTransitionDuration, normalizedTimeOffset), false);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    // The closing true marks duration and offset as seconds.
    Request_(StringToHash(stateName), layer, "\"" + std::string(stateName) + "\"",
             Fade(fixedTransitionDuration, fixedTimeOffset), true);
}

void Animator::CrossFadeInFixedTime(int32_t stateHash, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    Request_(stateHash, layer, "with hash " + std::to_string(stateHash), Fade(fixedTransitionDuration, fixedTimeOffset),
             true);
}

// Returns the layer to use, or -1 after a warning. Layer -1 asks for the first layer that has the
// state; an explicit layer must exist and hold it, so Request_ can index with the result
// unchecked.
int Animator::ResolveLayer(int layer, int32_t stateHash, std::string_view what) const {
    if (!controller_) {
        Warn("has no controller to play the state " + std::string(what));
        return -1;
    }
    const auto& layers = controller_->layers();
    if (layer == -1) {
        for (size_t i = 0; i < layers.size(); ++i) {
            if (layers[i].FindState(stateHash) >= 0) return static_cast<int>(i);
        }
        Warn("has no state " + std::string(what) + " in any layer");
        return -1;
    }
    if (layer < 0 || layer >= layerCount()) {
        Warn("has no layer " + std::to_string(layer) + " for the state " + std::string(what));
        return -1;
    }
    if (layers[static_cast<size_t>(layer)].FindState(stateHash) < 0) {
        Warn("has no state " + std::string(what) + " in layer " + std::to_string(layer));
        return -1;
    }
    return layer;
}

void Animator::Request_(int32_t stateHash, int layer, std::string_view what, Request request, bool timeInSeconds) {
    layer = ResolveLayer(layer, stateHash, what);
    if (layer < 0) return;
    const auto& def = controller_->layers()[static_cast<size_t>(layer)];
    request.state = def.FindState(stateHash);
    const float length = def.states[static_cast<size_t>(request.state)].length();
    if (request.fade) {
        const float duration = std::max(Finite(request.duration, 0.0f), 0.0f);
        // The stored duration is in seconds and the stored time is normalized, whatever the caller
        // used. For a target state 2 seconds long, a normalized duration of 0.25 becomes 0.5
        // seconds, and an offset of 0.5 seconds becomes 0.25.
        request.duration = timeInSeconds ? duration : duration * length;
        const float offset = std::max(Finite(request.time, 0.0f), 0.0f);
        request.time = timeInSeconds ? offset / length : offset;
    } else if (request.time != kKeepTime) {
        // kKeepTime is left untouched for ApplyRequests, which looks up the running time; other
        // values are made finite and not negative.
        request.time = std::max(Finite(request.time, 0.0f), 0.0f);
    }
    // There is one place per layer, so a later request replaces an earlier one that has not been
    // applied yet.
    pending_[static_cast<size_t>(layer)] = request;
}

// The order matters: Pose needs the slots from the binding, and requests are applied before the
// advance so that a newly started state already moves by this frame's time.
void Animator::Update(float deltaTime) {
    if (!controller_) return;
    EnsureBound();
    ApplyRequests();
    Advance(deltaTime);
    Pose();
}

void Animator::ApplyRequests() {
    for (size_t i = 0; i < layers_.size(); ++i) {
        if (!pending_[i]) continue;
        const Request request = *pending_[i];
        pending_[i].reset();
        LayerRun& run = layers_[i];
        // A fade keeps current running and only sets next. Started during another fade, it
        // replaces that fade's target and its progress begins at zero.
        if (request.fade && request.duration > 0.0f) {
            run.next = request.state;
            run.nextTime = request.time;
            run.elapsed = 0.0f;
            run.duration = request.duration;
            continue;
        }
        // A Play, or a fade without duration, switches at once and cancels a running fade.
        float time = request.time;
        if (time == kKeepTime) {
            // Keeping the time continues from the state's own position if it is current or the
            // fade's target; a state that was not playing starts at 0.
            time = request.state == run.current ? run.currentTime : request.state == run.next ? run.nextTime : 0.0f;
        }
        run.current = request.state;
        run.currentTime = time;
        run.next = -1;
        run.elapsed = run.duration = 0.0f;
    }
}

void Animator::Advance(float deltaTime) {
    // A negative or non-finite step or speed becomes 0, so time stands still rather than running
    // backward.
    const float dt = std::max(Finite(deltaTime, 0.0f), 0.0f) * std::max(Finite(speed, 0.0f), 0.0f);
    for (size_t i = 0; i < layers_.size(); ++i) {
        LayerRun& run = layers_[i];
        if (run.current < 0) continue;
        const auto& states = controller_->layers()[i].states;
        auto advance = [&](int state, float& time) {
            const auto& def = states[static_cast<size_t>(state)];
            // Times count in state lengths: 0.5 seconds in a state of 2 seconds adds 0.25. A
            // looping state goes on past 1, so 2.25 is a quarter into the third pass; the others
            // stop at 1.
            time += dt / def.length();
            if (!def.loop) time = std::min(time, 1.0f);
        };
        advance(run.current, run.currentTime);
        if (run.next < 0) continue;
        advance(run.next, run.nextTime);
        run.elapsed += dt;
        // The target takes over with the time it reached during the fade, so its motion goes on
        // without a jump.
        if (run.elapsed >= run.duration) {
            run.current = run.next;
            run.currentTime = run.nextTime;
            run.next = -1;
            run.elapsed = run.duration = 0.0f;
        }
    }
}

// Samples one state into values and marks the slots it wrote with stamp. Pose compares the stamps
// to tell fresh values from those of earlier calls, so the buffers need no clearing.
void Animator::SampleState(int layer, int state, float normalizedTime, std::vector<float>& values,
                           std::vector<int>& stamps, int stamp) {
    const int clipIndex = stateClip_[static_cast<size_t>(layer)][static_cast<size_t>(state)];
    if (clipIndex < 0) return;
    const auto& def = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    const BoundClip& bound = clips_[static_cast<size_t>(clipIndex)];
    // Folds the time into one pass: for a looping state 2.25 becomes 0.25, which with a
    // clipLength() of 4 is sampled at 1.
    const float played = def.loop ? normalizedTime - std::floor(normalizedTime) : std::min(normalizedTime, 1.0f);
    const float time = played * def.clipLength();
    const auto& channels = bound.clip->channels;
    for (size_t c = 0; c < channels.size(); ++c) {
        const int s = bound.channelSlot[c];
        if (s < 0) continue;
        const Slot& slot = slots_[static_cast<size_t>(s)];
        float* out = values.data() + slot.offset;
        // A channel narrower than its slot (fewer blend shapes) leaves the rest as posed below.
        std::copy_n(pose_.data() + slot.offset, slot.width, out);
        // A channel wider than its slot is not sampled, as its values would run into the next
        // slot; the slot then keeps the pose below.
        if (channels[c].width <= slot.width) SampleChannel(channels[c], time, out);
        stamps[static_cast<size_t>(s)] = stamp;
    }
}

void Animator::Pose() {
    // Below the first layer lies the rest pose, as the objects stood when the animator bound.
    std::copy(rest_.begin(), rest_.end(), pose_.begin());
    // Bind refuses channels wider than 256, so a slot's values fit in this buffer.
    float mixed[256];
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRun& run = layers_[l];
        const float weight = l == 0 ? 1.0f : run.weight;
        if (run.current < 0 || weight <= 0.0f) continue;
        const int a = ++stamp_;
        SampleState(static_cast<int>(l), run.current, run.currentTime, sampleA_, stampA_, a);
        // Taken even without a fade, so that no mark in stampB_ can equal b then and inB stays
        // false.
        const int b = ++stamp_;
        float t = 0.0f;
        if (run.next >= 0) {
            SampleState(static_cast<int>(l), run.next, run.nextTime, sampleB_, stampB_, b);
            // The share of the fade that is done: 0.1 of 0.4 seconds gives 0.25.
            t = run.duration > 0.0f ? std::clamp(run.elapsed / run.duration, 0.0f, 1.0f) : 1.0f;
        }
        for (size_t s = 0; s < slots_.size(); ++s) {
            const bool inA = stampA_[s] == a, inB = stampB_[s] == b;
            if (!inA && !inB) continue;
            const Slot& slot = slots_[s];
            float* pose = pose_.data() + slot.offset;
            // A slot that only one of the two states animates fades from or to the pose of the
            // layers below instead of jumping.
            const float* va = inA ? sampleA_.data() + slot.offset : pose;
            const float* vb = inB ? sampleB_.data() + slot.offset : pose;
            const int n = std::min(slot.width, 256);
            if (run.next >= 0) {
                Blend(slot.property, n, va, vb, t, mixed);
            } else {
                std::copy_n(va, n, mixed);
            }
            // Lays the layer over what is below: pose 10 and mixed 20 at weight 0.5 give 15, which
            // the next layer builds on.
            Blend(slot.property, n, pose, mixed, weight, pose);
        }
    }
    for (const Slot& slot : slots_) {
        const float* v = pose_.data() + slot.offset;
        if (slot.property == AnimatedProperty::BlendShapeWeights) {
            if (auto skinned = slot.skinned.lock()) {
                // The mesh is asked on each pose, because it may have fewer shapes now than the
                // slot was made for.
                const int shapes = skinned->sharedMesh() ? skinned->sharedMesh()->blendShapeCount() : 0;
                for (int i = 0; i < std::min(slot.width, shapes); ++i) skinned->SetBlendShapeWeight(i, v[i]);
            }
            continue;
        }
        // Slots hold weak pointers, so a transform that is gone since the binding is skipped.
        auto t = slot.transform.lock();
        if (!t) continue;
        switch (slot.property) {
            case AnimatedProperty::LocalPosition: t->set_localPosition({v[0], v[1], v[2]}); break;
            case AnimatedProperty::LocalScale: t->set_localScale({v[0], v[1], v[2]}); break;
            // Slots store x, y, z, w, while the glm constructor takes w first.
            case AnimatedProperty::LocalRotation: t->set_localRotation(glm::quat(v[3], v[0], v[1], v[2])); break;
            default: break;
        }
    }
}

// Reads the object's present values in the slot's layout. If the target is gone, v stays as the
// caller filled it, which is zeros in Bind.
void Animator::ReadSlot(const Slot& slot, float* v) const {
    if (slot.property == AnimatedProperty::BlendShapeWeights) {
        if (auto skinned = slot.skinned.lock()) {
            for (int i = 0; i < slot.width; ++i) v[i] = skinned->GetBlendShapeWeight(i);
        }
        return;
    }
    auto t = slot.transform.lock();
    if (!t) return;
    if (slot.property == AnimatedProperty::LocalRotation) {
        const glm::quat& q = t->localRotation();
        v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
    } else {
        const glm::vec3& p = slot.property == AnimatedProperty::LocalPosition ? t->localPosition() : t->localScale();
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
    }
}

void Animator::EnsureBound() {
    if (!bound_) Bind();
}

// Binds even when already bound, so added or renamed objects are found; the rest pose is then
// taken from the objects as they stand at this call.
void Animator::Rebind() { Bind(); }

void Animator::Bind() {
    // Set ahead of the early return, so EnsureBound does not try again on each frame when there is
    // nothing to bind.
    bound_ = true;
    slots_.clear();
    clips_.clear();
    stateClip_.clear();
    for (auto& bone : bones_) bone.reset();
    auto go = gameObject();
    if (!controller_ || !go) return;

    // Channels of different clips that drive the same property of one object share a slot, which
    // is what lets Pose blend between clips.
    std::map<std::pair<const void*, AnimatedProperty>, int> slotOf;
    int offset = 0;
    for (const auto& clip : controller_->clips()) {
        BoundClip bound;
        // A plain pointer is enough while controller_ holds the controller and, with it, the clip.
        bound.clip = clip.get();
        for (const auto& channel : clip->channels) {
            std::shared_ptr<GameObject> target = channel.path.empty() ? go : go->transform().Find(channel.path);
            std::shared_ptr<SkinnedMeshRenderer> skinned;
            if (target && channel.property == AnimatedProperty::BlendShapeWeights) {
                skinned = target->GetComponent<SkinnedMeshRenderer>();
            }
            const int width = channel.property == AnimatedProperty::LocalRotation       ? 4
                              : channel.property == AnimatedProperty::BlendShapeWeights ? channel.width
                                                                                        : 3;
            if (!target || width <= 0 || width > 256 ||
                (channel.property == AnimatedProperty::BlendShapeWeights && !skinned)) {
                // The -1 keeps channelSlot in step with the clip's channels; SampleState skips it.
                bound.channelSlot.push_back(-1);
                continue;
            }
            const void* key = target.get();
            auto [it, made] = slotOf.emplace(std::make_pair(key, channel.property), static_cast<int>(slots_.size()));
            if (made) {
                Slot slot;
                slot.transform = target->transform().shared();
                slot.skinned = skinned;
                slot.property = channel.property;
                slot.width = width;
                slot.offset = offset;
                offset += width;
                slots_.push_back(slot);
            } else if (slots_[static_cast<size_t>(it->second)].width < width) {
                // A wider channel for a slot made narrower: give it room of its own at the end.
                Slot& slot = slots_[static_cast<size_t>(it->second)];
                // If a slot of 2 floats at offset 0 must grow to 5 and 9 floats are assigned so
                // far, it moves to 9 and offset becomes 14. Nothing has to be copied, because the
                // buffers are filled only after the last channel.
                slot.width = width;
                slot.offset = offset;
                offset += width;
            }
            bound.channelSlot.push_back(it->second);
        }
        clips_.push_back(std::move(bound));
    }
    for (const auto& layer : controller_->layers()) {
        std::vector<int> indexes;
        for (const auto& state : layer.states) {
            const auto& all = controller_->clips();
            const auto it = std::find(all.begin(), all.end(), state.clip);
            // A state without a clip, or with one the controller does not list, gets -1 and leaves
            // the pose alone.
            indexes.push_back(state.clip && it != all.end() ? static_cast<int>(it - all.begin()) : -1);
        }
        stateClip_.push_back(std::move(indexes));
    }
    const size_t values = static_cast<size_t>(offset);
    rest_.assign(values, 0.0f);
    // The offsets are final only now, after a slot can no longer be widened and moved.
    for (const Slot& slot : slots_) ReadSlot(slot, rest_.data() + slot.offset);
    pose_.assign(values, 0.0f);
    sampleA_.assign(values, 0.0f);
    sampleB_.assign(values, 0.0f);
    stampA_.assign(slots_.size(), 0);
    stampB_.assign(slots_.size(), 0);
    // Pose raises the counter before using it, so the first stamp is 1 and the zeros above match
    // nothing.
    stamp_ = 0;

    // The humanoid bones: the first transform of each mapped name, in hierarchy order.
    std::unordered_map<std::string, int> wanted;
    // Collecting the names first lets a single walk of the hierarchy serve all the bones.
    for (int bone = 0; bone < kHumanoidBoneCount; ++bone) {
        const std::string& name = controller_->HumanoidTransformName(static_cast<HumanoidBone>(bone));
        if (!name.empty()) wanted.emplace(name, 0);
    }
    std::unordered_map<std::string, std::shared_ptr<Transform>> found;
    go->VisitPreOrder(
        [&](const GameObject& object) {
            const std::string& name = object.name();
            if (wanted.count(name) && !found.count(name)) found.emplace(name, object.transform().shared());
            return true;
        },
        true);
    for (int bone = 0; bone < kHumanoidBoneCount; ++bone) {
        const std::string& name = controller_->HumanoidTransformName(static_cast<HumanoidBone>(bone));
        // Bones mapped to one name share its transform; a bone without a match stays empty, and
        // GetBoneTransform searches for it again.
        if (auto it = found.find(name); it != found.end()) bones_[static_cast<size_t>(bone)] = it->second;
    }
}

std::shared_ptr<Transform> Animator::GetBoneTransform(HumanoidBone bone) const {
    const int index = static_cast<int>(bone);
    if (!controller_ || index < 0 || index >= kHumanoidBoneCount) return nullptr;
    // The binding is made on demand, so this const query may have to create it, which also fixes
    // the rest pose at this moment.
    if (!bound_) const_cast<Animator*>(this)->Bind();
    if (auto t = bones_[static_cast<size_t>(index)].lock(); t && t->gameObject().IsAlive()) return t;
    // Gone or never found: look again by name.
    const std::string& name = controller_->HumanoidTransformName(bone);
    auto go = gameObject();
    if (name.empty() || !go) return nullptr;
    std::shared_ptr<Transform> match;
    go->VisitPreOrder(
        [&](const GameObject& object) {
            if (object.name() == name) match = object.transform().shared();
            return !match;
        },
        true);
    // Kept for the next call; when nothing matched it stays empty and that call searches again.
    bones_[static_cast<size_t>(index)] = match;
    return match;
}

AnimatorStateInfo Animator::InfoOf(int layer, int state, float normalizedTime) const {
    AnimatorStateInfo info;
    // A state of -1 means there is none, as for next outside a fade, and gives the default info.
    if (state < 0) return info;
    const auto& def = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    info.fullPathHash = def.fullPathHash;
    info.shortNameHash = def.nameHash;
    info.normalizedTime = normalizedTime;
    info.length = def.length();
    info.speed = def.speed;
    info.loop = def.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Warn("has no layer " + std::to_string(layer));
        return {};
    }
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return InfoOf(layer, run.current, run.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        Warn("has no layer " + std::to_string(layer));
        return {};
    }
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return InfoOf(layer, run.next, run.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    // A layer out of range is answered with false, without the warning the info getters give.
    return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

void Animator::OnEnable() {
    if (!Engine::HasCurrent()) return;
    // The hook holds a weak pointer, so the engine does not keep the animator alive through it; a
    // call after the animator's end does nothing.
    std::weak_ptr<Animator> self = std::static_pointer_cast<Animator>(shared_from_this());
    hookId_ = Engine::Current().AddFrameHook(FramePhase::Animation, [self] {
        auto animator = self.lock();
        if (animator && animator->isActiveAndEnabled()) animator->Update(Time::deltaTime());
    });
}

void Animator::OnDisable() {
    // A zero id means no hook was added, as when OnEnable found no engine.
    if (hookId_ != 0 && Engine::HasCurrent()) Engine::Current().RemoveFrameHook(hookId_);
    hookId_ = 0;
}

void Animator::Warn(const std::string& text) const { Console::LogWarning("Animator on " + objectName() + " " + text); }

}  // namespace Tamsel::Engine
