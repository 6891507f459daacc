/*
 * Keeps the play head in seconds and moves it on each update while the source plays; frames are
 * worked out from it on request. Play rewinds, while pausing keeps the position.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace Tamsel::Audio {

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

int AudioSource::timeSamples() const { return clip ? static_cast<int>(position_ * clip->frequency()) : 0; }

void AudioSource::Update() {
    if (!isPlaying()) return;
    if (!clip) {
        Stop();
        return;
    }
    position_ += Engine::Time::unscaledDeltaTime();
    const double length = static_cast<double>(clip->samples()) / clip->frequency();
    if (position_ < length) return;
    if (loop && length > 0) {
        // The overshoot is carried over: a 2 s clip reaching 2.5 s goes on at 0.5 s. An empty clip
        // stops instead, as fmod by zero gives no number.
        position_ = std::fmod(position_, length);
    } else {
        Stop();
    }
}

}  // namespace Tamsel::Audio
