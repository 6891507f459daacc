/*
 * Turns a frame count into a rate once per interval of real time, then starts a new count.
 */
#include "shell/ui/FPSChecker.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/engine/Time.h"
#include "shell/ui/UiServices.h"

namespace Tamsel {
namespace {

// Only the first string is lowered, so the literal must stay in lower case; texts of different
// lengths are unequal.
bool IsDebug(const std::string& buildMode) {
    return std::ranges::equal(buildMode, std::string_view("debug"),
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

void FPSChecker::Start() {
    if (auto object = gameObject()) object->SetActive(IsDebug(UiServices::CurrentBuildMode()));
}

void FPSChecker::Update() {
    ++totalFrames;
    const float now = Engine::Time::realtimeSinceStartup();
    if (now <= preCheckTime + checkInterval) return;
    // The check above keeps the divisor above zero while checkInterval is not negative: 30 frames
    // in 0.6 s give 50.
    fps = static_cast<float>(totalFrames) / (now - preCheckTime);
    preCheckTime = now;
    totalFrames = 0;
    if (Engine::IsAlive(fpsText)) {
        char text[64];
        std::snprintf(text, sizeof text, "FPS:%.1f", static_cast<double>(fps));
        fpsText->text = text;
    }
}

}  // namespace Tamsel
