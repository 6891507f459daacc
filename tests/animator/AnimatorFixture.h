// A figure for the animator tests: "Figure" with a child "Bone" (and "Bone/Tip"), and clips
// made in code that move Bone along x, so that poses read back as plain numbers:
//   MoveA  x from 0 to 1 over 1 s          MoveB  x = 10, 2 s long
//   Hold   (0, 0, 4), 1 s long             Turn   a quarter turn about y over 1 s
// The controller: layer "Base" with A (MoveA, looping), B (MoveB, not looping), Empty (no
// clip), Slow (MoveA at half speed) and Turn (not looping); layer "Top" with Idle (no clip,
// the default) and Hold. Spine is mapped to "Bone", Head to a name no transform has.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/AnimationClip.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {

inline std::shared_ptr<Engine::AnimationClip> PositionClip(const std::string& name, const std::string& path,
                                                           std::vector<float> times, std::vector<float> values) {
    auto clip = std::make_shared<Engine::AnimationClip>(name);
    Engine::AnimationChannel channel;
    channel.path = path;
    channel.property = Engine::AnimatedProperty::LocalPosition;
    channel.times = std::move(times);
    channel.values = std::move(values);
    channel.width = 3;
    clip->channels.push_back(channel);
    return clip;
}

inline std::shared_ptr<Engine::AnimationClip> TurnClip() {
    auto clip = std::make_shared<Engine::AnimationClip>("Turn");
    Engine::AnimationChannel channel;
    channel.path = "Bone";
    channel.property = Engine::AnimatedProperty::LocalRotation;
    channel.times = {0, 1};
    const glm::quat end = Engine::Euler(0, 90, 0);
    channel.values = {0, 0, 0, 1, end.x, end.y, end.z, end.w};
    channel.width = 4;
    clip->channels.push_back(channel);
    return clip;
}

inline std::shared_ptr<Engine::AnimatorController> FixtureController() {
    using C = Engine::AnimatorController;
    auto moveA = PositionClip("MoveA", "Bone", {0, 1}, {0, 0, 0, 1, 0, 0});
    auto moveB = PositionClip("MoveB", "Bone", {0, 2}, {10, 0, 0, 10, 0, 0});
    auto hold = PositionClip("Hold", "Bone", {0, 1}, {0, 0, 4, 0, 0, 4});
    C::Layer base;
    base.name = "Base";
    base.states = {{"A", 0, 0, moveA, 1, true},
                   {"B", 0, 0, moveB, 1, false},
                   {"Empty", 0, 0, nullptr, 1, true},
                   {"Slow", 0, 0, moveA, 0.5f, true},
                   {"Turn", 0, 0, TurnClip(), 1, false}};
    C::Layer top;
    top.name = "Top";
    top.states = {{"Idle", 0, 0, nullptr, 1, true}, {"Hold", 0, 0, hold, 1, true}};
    std::array<std::string, Engine::kHumanoidBoneCount> humanoid{};
    humanoid[static_cast<size_t>(Engine::HumanoidBone::Spine)] = "Bone";
    humanoid[static_cast<size_t>(Engine::HumanoidBone::Head)] = "NoSuchBone";
    return std::make_shared<C>("Fixture", std::vector<C::Layer>{base, top}, humanoid);
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        figure = Engine::GameObject::Create("Figure");
        bone = Engine::GameObject::Create("Bone");
        bone->SetParent(figure);
        auto tip = Engine::GameObject::Create("Tip");
        tip->SetParent(bone);
        animator = figure->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(FixtureController());
    }
    float X() const { return bone->transform().localPosition().x; }
    glm::vec3 P() const { return bone->transform().localPosition(); }

    ConsoleLines console;
    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> figure, bone;
    std::shared_ptr<Engine::Animator> animator;
};

}  // namespace Tamsel::Testing
