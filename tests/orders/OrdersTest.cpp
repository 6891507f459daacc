// The order player on a two-layer animator: start rules, completion rules, the fixed
// cross-fade, and callbacks that clear, refill or destroy.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "room/orders/RoleAnimationCtrl_bak.h"
#include "tests/animator/AnimatorFixture.h"

namespace Tamsel::Testing {
namespace {

using Player = RoleAnimationCtrl_bak;
using Order = Player::AniOrder;
using Mode = Player::CompleteTimeMode;
using Same = Player::SameAniOverrideMode;

constexpr float kDt = 0.05f;

// Layer "Base": Idle (the default), Hello and Sit, 1 s each, looping; layer "Top" the same
// states without clips.
std::shared_ptr<Engine::AnimatorController> OrdersController() {
    using C = Engine::AnimatorController;
    auto clip = PositionClip("Move", "Bone", {0, 1}, {0, 0, 0, 1, 0, 0});
    C::Layer base, top;
    base.name = "Base";
    top.name = "Top";
    for (const char* name : {"Idle", "Hello", "Sit"}) {
        base.states.push_back({name, 0, 0, clip, 1, true});
        top.states.push_back({name, 0, 0, nullptr, 1, true});
    }
    return std::make_shared<C>("Orders", std::vector<C::Layer>{base, top});
}

struct Avatar final : RoleAnimationTarget {
    Avatar() {
        figure = Engine::GameObject::Create("Avatar");
        Engine::GameObject::Create("Bone")->SetParent(figure);
        animator = figure->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(OrdersController());
    }
    ~Avatar() override { Engine::DestroyImmediate(figure); }
    bool HasMemberRecord() const override { return bound; }
    std::shared_ptr<Engine::Animator> GetAnimator() const override { return animator; }

    std::shared_ptr<Engine::GameObject> figure;
    std::shared_ptr<Engine::Animator> animator;
    bool bound = true;
    Player player{*this};
};

class Orders : public ::testing::Test {
protected:
    // One frame: the animation step, then the player's step.
    void Frame() {
        engine.Step(kDt);
        if (avatar) avatar->player.Step(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    Engine::AnimatorStateInfo Current(int layer = 0) const {
        return avatar->animator->GetCurrentAnimatorStateInfo(layer);
    }
    Engine::AnimatorStateInfo Next(int layer = 0) const { return avatar->animator->GetNextAnimatorStateInfo(layer); }

    ConsoleLines console;
    Engine::Engine engine;
    std::unique_ptr<Avatar> avatar = std::make_unique<Avatar>();
    std::vector<std::string> done;
};

TEST_F(Orders, ANormalizedOrderThenAnInfiniteOne) {
    avatar->player.AddOrder(
        std::make_shared<Order>("Hello", "Talk", Mode::NormalizedTime, 0.9f, [this] { done.push_back("Hello"); }));
    avatar->player.AddOrder(
        std::make_shared<Order>("Sit", "SitIdle", Mode::Infinity, 0, [this] { done.push_back("Sit"); }));
    Frame();
    EXPECT_EQ(avatar->player.curTargetAniTag(), "Talk");
    // The player's fade: 0.3 s, entering 0.1 s in, on both layers.
    ASSERT_TRUE(avatar->animator->IsInTransition(0));
    EXPECT_TRUE(Next(0).IsName("Hello"));
    EXPECT_NEAR(Next(0).normalizedTime, 0.1f, 1e-5f);
    EXPECT_EQ(avatar->player.curTargetAniHasPlayedNormalizedTime(), -1.0f);  // still fading
    Frame();                                                                 // layer 1's fade waited for this update
    EXPECT_TRUE(Next(1).IsName("Hello"));
    int frames = 2;
    while (done.empty() && frames < 100) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(done, std::vector<std::string>{"Hello"});
    EXPECT_GE(Current().normalizedTime, 0.9f);
    EXPECT_LT(Current().normalizedTime, 0.9f + kDt + 1e-4f);   // the first frame past the mark
    EXPECT_EQ(avatar->player.curOrder()->aniName(), "Hello");  // held until the next step
    Frame();
    EXPECT_TRUE(Next(0).IsName("Sit"));
    EXPECT_EQ(avatar->player.curTargetAniTag(), "SitIdle");
    Frames(100);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_TRUE(Current().IsName("Sit"));
    avatar->player.ClearOrder();
    Frame();
    EXPECT_FALSE(avatar->player.curOrder());
}

// (start rule, clip already playing) -> whether a cross-fade starts; (completion) -> the
// frame of the callback.
TEST_F(Orders, StartAndCompletionRules) {
    struct Case {
        const char* what;
        Same same;
        bool playing;  // the order's clip is layer 0's current state, at normalized time 1.2
        Mode mode;
        float completeTime;
        bool fades;
        int completesOnFrame;  // 0: never within 60 frames
    } const cases[] = {
        {"continue, playing, past its mark", Same::Continue, true, Mode::NormalizedTime, 0.9f, false, 1},
        {"continue, playing, fixed time", Same::Continue, true, Mode::FixedTime, 0.5f, false, 10},
        // Current once the 0.3 s fade is over (frame 7), entered at 0.1 and 0.05 on per frame.
        {"continue, not playing", Same::Continue, false, Mode::NormalizedTime, 0.92f, true, 18},
        // The old play (1.25 on) ends with the fade short of 1.72; the new one gets there.
        {"restart, playing: the clip starts again", Same::Restart, true, Mode::NormalizedTime, 1.72f, true, 34},
        {"restart, not playing, fixed time counts only while current", Same::Restart, false, Mode::FixedTime, 0.5f,
         true, 16},
        {"infinity never completes", Same::Continue, true, Mode::Infinity, 0.0f, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        avatar = std::make_unique<Avatar>();
        avatar->animator->Play(c.playing ? "Hello" : "Idle", 0, 1.2f);
        Frame();
        int completedOn = 0;
        int frame = 0;
        avatar->player.AddOrder(std::make_shared<Order>(
            "Hello", "", c.mode, c.completeTime, [&] { completedOn = frame; }, c.same));
        frame = 1;
        Frame();
        EXPECT_EQ(avatar->animator->IsInTransition(0), c.fades);
        for (frame = 2; frame <= 60 && completedOn == 0; ++frame) Frame();
        EXPECT_EQ(completedOn, c.completesOnFrame);
    }
}

TEST_F(Orders, CallbacksMayClearRefillOrDestroy) {
    // Refill: the callback clears the queue and queues a new order, started on the next step.
    auto hello = std::make_shared<Order>("Hello", "Talk", Mode::FixedTime, 0.2f);
    hello->ResetAction([&] {
        done.push_back("hello");
        avatar->player.ClearOrder().AddOrder(std::make_shared<Order>("Sit", "SitDown", Mode::FixedTime, 0.1f, [&] {
            done.push_back("sit");
            avatar.reset();  // destroys the avatar and its player from inside the step
        }));
        hello->ResetAction([&] { done.push_back("replaced while running"); });
    });
    avatar->player.AddOrder(hello).AddOrder(std::make_shared<Order>("Idle", "", Mode::Infinity, 0));
    Frames(40);
    EXPECT_EQ(done, (std::vector<std::string>{"hello", "sit"}));
    EXPECT_FALSE(avatar);
}

TEST_F(Orders, ClearingDropsCallbacksAndResetActionCompletesAgain) {
    avatar->player.AddOrder(std::make_shared<Order>("Hello", "", Mode::FixedTime, 0.5f, [&] { done.push_back("x"); }));
    Frames(3);
    avatar->player.ClearOrder();
    Frames(30);
    EXPECT_TRUE(done.empty());
    EXPECT_FALSE(avatar->player.curOrder());

    auto order = std::make_shared<Order>("Hello", "", Mode::NormalizedTime, 0.5f, [&] { done.push_back("first"); });
    avatar->player.AddOrder(order);
    for (int i = 0; i < 30 && done.empty(); ++i) Frame();
    ASSERT_EQ(done, std::vector<std::string>{"first"});
    ASSERT_TRUE(order->hasComplete);
    order->ResetAction([&] { done.push_back("again"); }, Mode::NormalizedTime, 0.4f);
    Frame();
    EXPECT_EQ(done, (std::vector<std::string>{"first", "again"}));
    EXPECT_EQ(order->hashID(), Engine::Animator::StringToHash("Hello"));
}

TEST_F(Orders, WithoutAMemberRecordNothingHappensAndPlayingDirectly) {
    avatar->bound = false;
    avatar->player.AddOrder(std::make_shared<Order>("Hello", "", Mode::Infinity, 0));
    Frames(3);
    EXPECT_FALSE(avatar->player.curOrder());
    EXPECT_TRUE(Current().IsName("Idle"));

    avatar->player.PlayAniDirectly("Sit");
    Frame();
    EXPECT_TRUE(Current(0).IsName("Sit"));
    EXPECT_TRUE(Current(1).IsName("Sit"));
    EXPECT_FALSE(avatar->animator->IsInTransition(0));
    EXPECT_NEAR(avatar->player.curTargetAniHasPlayedNormalizedTime(), kDt, 1e-5f);
    EXPECT_TRUE(console.lines.empty());
}

}  // namespace
}  // namespace Tamsel::Testing
