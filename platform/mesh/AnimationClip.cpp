/*
 * Turns keyframes into poses. SampleAnimation clamps the time, finds each channel's target below
 * the root, has SampleChannel compute the channel's values at that time, and hands them to the
 * transform or the skinned mesh renderer. Channels are applied in list order, so the later of two
 * that drive the same property wins.
 */
#include "platform/mesh/AnimationClip.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/mesh/SkinnedMeshRenderer.h"

namespace Tamsel::Engine {
namespace {

// The key values of one channel at `key`.
const float* KeyValue(const AnimationChannel& c, size_t key) {
    // A cubic key takes three groups of width floats, and the value is the middle one. For width 3
    // and key 2 the offset is 2 * 9 + 3 = 21; for the other interpolations it is 2 * 3 = 6.
    const size_t w = static_cast<size_t>(c.width);
    const bool cubic = c.interpolation == KeyInterpolation::CubicSpline;
    return c.values.data() + key * (cubic ? 3 * w : w) + (cubic ? w : 0);
}

}  // namespace

void SampleChannel(const AnimationChannel& c, float time, float* out) {
    const size_t keys = c.times.size();
    const size_t w = static_cast<size_t>(c.width);
    const bool cubic = c.interpolation == KeyInterpolation::CubicSpline;
    const size_t stride = cubic ? 3 * w : w;
    auto value = [&](size_t key) { return KeyValue(c, key); };
    // Without keys, or with fewer values than the keys need, the result is zeros instead of a read
    // past the array.
    if (keys == 0 || c.values.size() < keys * stride) {
        std::fill_n(out, w, 0.0f);
        return;
    }
    if (time <= c.times.front() || keys == 1) {
        std::copy_n(value(0), w, out);
        return;
    }
    if (time >= c.times.back()) {
        std::copy_n(value(keys - 1), w, out);
        return;
    }
    // The first key later than time. The early returns above leave time between the first and last
    // keys, so hi is at least 1 and lo is valid. With keys at 0, 1 and 3, time 2 gives lo 1, hi 2
    // and t 0.5.
    const size_t hi = static_cast<size_t>(std::upper_bound(c.times.begin(), c.times.end(), time) - c.times.begin());
    const size_t lo = hi - 1;
    const float span = c.times[hi] - c.times[lo];
    const float t = span > 0 ? (time - c.times[lo]) / span : 0.0f;
    if (c.interpolation == KeyInterpolation::Step) {
        std::copy_n(value(lo), w, out);
        return;
    }
    if (cubic) {
        const float* p0 = value(lo);
        const float* m0 = p0 + w;  // out-tangent of lo
        const float* p1 = value(hi);
        const float* m1 = p1 - w;  // in-tangent of hi
        const float t2 = t * t, t3 = t2 * t;
        for (size_t i = 0; i < w; ++i) {
            // Cubic Hermite blend. The tangents are per second, so span scales them to this
            // interval. At t 0.5 the weights are 0.5, 0.125 * span, 0.5 and -0.125 * span.
            out[i] = (2 * t3 - 3 * t2 + 1) * p0[i] + (t3 - 2 * t2 + t) * span * m0[i] + (-2 * t3 + 3 * t2) * p1[i] +
                     (t3 - t2) * span * m1[i];
        }
    } else if (c.property == AnimatedProperty::LocalRotation && w == 4) {
        const float* a = value(lo);
        const float* b = value(hi);
        // Keys hold x, y, z, w, while the glm::quat constructor takes w first.
        const glm::quat q = glm::slerp(glm::quat(a[3], a[0], a[1], a[2]), glm::quat(b[3], b[0], b[1], b[2]), t);
        out[0] = q.x;
        out[1] = q.y;
        out[2] = q.z;
        out[3] = q.w;
    } else {
        const float* a = value(lo);
        const float* b = value(hi);
        for (size_t i = 0; i < w; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
    }
}

float AnimationClip::length() const {
    float end = 0.0f;
    for (const auto& c : channels) {
        if (!c.times.empty()) end = std::max(end, c.times.back());
    }
    return end;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    // length() is never below 0, so the bounds of the clamp are in order even for a clip without
    // keys.
    time = std::clamp(time, 0.0f, length());
    for (const auto& c : channels) {
        std::shared_ptr<GameObject> target = c.path.empty() ? root.shared_from_this() : root.transform().Find(c.path);
        // A path that leads to no object is skipped, and the other channels still apply.
        if (!target) continue;
        std::vector<float> v(static_cast<size_t>(c.width));
        SampleChannel(c, time, v.data());
        auto& t = target->transform();
        switch (c.property) {
            case AnimatedProperty::LocalPosition:
                if (v.size() >= 3) t.set_localPosition({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalScale:
                if (v.size() >= 3) t.set_localScale({v[0], v[1], v[2]});
                break;
            case AnimatedProperty::LocalRotation:
                if (v.size() >= 4) t.set_localRotation(glm::quat(v[3], v[0], v[1], v[2]));
                break;
            case AnimatedProperty::BlendShapeWeights:
                if (auto skinned = target->GetComponent<SkinnedMeshRenderer>()) {
                    const int shapes = skinned->sharedMesh() ? skinned->sharedMesh()->blendShapeCount() : 0;
                    // Stops at the shorter of the two counts: extra values are ignored, and shapes
                    // without a value keep their weight.
                    for (int i = 0; i < shapes && static_cast<size_t>(i) < v.size(); ++i) {
                        skinned->SetBlendShapeWeight(i, v[static_cast<size_t>(i)]);
                    }
                }
                break;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClipSet::Find(const std::string& name) const {
    for (const auto& clip : clips) {
        if (clip && clip->name() == name) return clip;
    }
    return nullptr;
}

}  // namespace Tamsel::Engine
