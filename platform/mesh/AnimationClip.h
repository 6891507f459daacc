// Animation clips: keyframed channels that pose transforms (and blend-shape weights) below a
// root object, addressed by their path from that root.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Tamsel::Engine {

class GameObject;

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, BlendShapeWeights };
enum class KeyInterpolation { Linear, Step, CubicSpline };

struct AnimationChannel {
    std::string path;  // from the clip's root, names joined by '/'; empty: the root itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<float> times;  // ascending, seconds
    // Per key: `width` values (3 for positions and scales, 4 for rotations x, y, z, w, one
    // per blend shape for weights, 0 to 100); cubic splines store in-tangent, value and
    // out-tangent per key.
    std::vector<float> values;
    int width = 3;
};

// The value of one channel at `time` (held at its first and last keys): `width` floats
// written to out.
void SampleChannel(const AnimationChannel& channel, float time, float* out);

class AnimationClip : public Object {
public:
    explicit AnimationClip(std::string name = "Clip") : Object(std::move(name)) {}
    std::vector<AnimationChannel> channels;
    float length() const;
    // Poses the objects below `root` as the clip stands at `time` (clamped to the clip).
    void SampleAnimation(GameObject& root, float time) const;
};

// The clips that came with a model, on the model's root object.
class AnimationClipSet : public Component {
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimationClip> Find(const std::string& name) const;
};

}  // namespace Tamsel::Engine
