// A sound source on a scene object. There is no sound device: playing moves the play head
// through the clip with the frame clock (real time, untouched by the time scale, as sound
// is), so what plays, and where, can be followed without hearing it. A source that is not
// looping stops at the clip's end; disabling it stops it.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace Tamsel::Audio {

class AudioSource : public Engine::Component {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;

    // Plays the clip from its start; nothing without a clip or while the source is off.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_ && !paused_; }
    // The play head, in seconds and in frames.
    float time() const { return static_cast<float>(position_); }
    int timeSamples() const;

protected:
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    bool playing_ = false;
    bool paused_ = false;
    double position_ = 0;
};

}  // namespace Tamsel::Audio
