// The sound source without a device: its play head follows the frame clock.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"

namespace Tamsel::Audio::Testing {
namespace {

// Drives an AudioSource by stepping the engine's frames by hand, so the tests depend on no real
// time. The shared clip has 4000 frames at 8000 Hz and lasts half a second. The engine is declared
// before the source, so it exists when the constructor makes the object and is destroyed after the
// source pointer.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        source = Engine::GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::Create("half a second", 4000, 1, 8000);
    }
    Engine::Engine engine;
    std::shared_ptr<AudioSource> source;
};

TEST_F(AudioSourceTest, PlaysToTheClipsEndThenStops) {
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine.StepFrames(10, 0.025f);
    // Ten steps of 0.025 s make 0.25 s, which is 2000 frames at 8000 Hz.
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);
    EXPECT_NEAR(source->timeSamples(), 2000, 1);
    // 21 steps make 0.525 s, just past the end at 0.5 s.
    engine.StepFrames(11, 0.025f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopsPausesAndIgnoresTheTimeScale) {
    source->loop = true;
    source->Play();
    Engine::Time::set_timeScale(0);
    engine.StepFrames(30, 0.025f);  // 0.75 s: round once and on
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);
    source->Pause();
    engine.StepFrames(4, 0.025f);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    engine.StepFrames(4, 0.025f);
    // The four paused steps count for nothing: 0.25 s plus four steps of 0.025 s gives 0.35 s.
    EXPECT_NEAR(source->time(), 0.35f, 1e-4);
}

TEST_F(AudioSourceTest, NeedsAClipAndAnEnabledSource) {
    source->set_enabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->set_enabled(true);
    source->Play();
    source->set_enabled(false);  // disabling stops it
    EXPECT_FALSE(source->isPlaying());
    // Enabled again, so that the missing clip is the only reason left for not playing.
    source->set_enabled(true);
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace Tamsel::Audio::Testing
