/*
 * Drives its effects from countdown timers that lose the frame time on each Update. Awake builds
 * the working lists and records the starting states that later steps restore or keep, and Start
 * draws the first timers. Cookie runs in both phases, while lightState picks between UntilFlicer,
 * which waits and then opens a burst, and Flickering, which toggles the objects until the burst's
 * time is up. The colour fade is a coroutine launched with a burst; it runs on its own and can
 * outlast it.
 */
#include "room/render/LightController.h"

#include <algorithm>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, LightController& c) {
    r.Read("cookies", c.cookieAssets);
    r.Read("minChangeCookie", c.minChangeCookie);
    r.Read("maxChangeCookie", c.maxChangeCookie);
    r.Read("objs", c.objs);
    r.Read("cookieLight", c.cookieLight);
    r.Read("minUntilFlicker", c.minUntilFlicker);
    r.Read("maxUntilFlicker", c.maxUntilFlicker);
    r.Read("minFlickerFrequency", c.minFlickerFrequency);
    r.Read("maxFlickerFrequency", c.maxFlickerFrequency);
    r.Read("minFlickering", c.minFlickering);
    r.Read("maxFlickering", c.maxFlickering);
    r.Read("colorLights", c.colorLights);
    r.Read("colors", c.colors);
    r.Read("GOMaterials", c.GOMaterials);
    r.Read("timeChangeColor", c.timeChangeColor);
}

namespace {
const Catalog::RegisterComponent<LightController> kLightController{"LightController"};

constexpr const char* kTintColor = "_TintColor";

glm::vec4 WithAlpha(glm::vec4 colour, float alpha) {
    colour.a = alpha;
    return colour;
}
}  // namespace

LightController::~LightController() = default;

void LightController::Awake() {
    for (const auto& asset : cookieAssets) {
        // Assets that yield no texture are skipped, so cookies may be shorter than cookieAssets.
        if (auto texture = asset.Get()) cookies.push_back(texture);
    }
    startStatsOfLight.clear();
    // A missing object is recorded as inactive instead of being skipped, which keeps this list
    // index for index with objs.
    for (const auto& obj : objs) startStatsOfLight.push_back(Engine::IsAlive(obj) && obj->activeSelf());
    renderersMat.clear();
    startMatAlpha.clear();
    for (size_t i = 0; i < GOMaterials.size(); ++i) {
        const auto& go = GOMaterials[i];
        auto renderer = Engine::IsAlive(go) ? go->GetComponent<Engine::Renderer>() : nullptr;
        if (!renderer) {
            Engine::Console::LogError("LightController: GOMaterials[" + std::to_string(i) + "] " +
                                      (Engine::IsAlive(go) ? "\"" + go->name() + "\"" : std::string("(none)")) +
                                      " has no renderer, its tint is left alone");
            // Skipping before both push_backs keeps renderersMat and startMatAlpha parallel; their
            // indices may then differ from those of GOMaterials.
            continue;
        }
        auto material = renderer->material();  // the renderer's own copy
        renderersMat.push_back(renderer);
        startMatAlpha.push_back(material ? material->GetColor(kTintColor).a : 1.0f);
    }
}

void LightController::Start() {
    CookieTimer();
    TimeUntilFlicker();
}

void LightController::Update() {
    Cookie();
    if (lightState == LightState::UntilFlicker) {
        UntilFlicer();
    } else {
        Flickering();
    }
}

void LightController::Cookie() {
    cookieTimer -= Engine::Time::deltaTime();
    if (cookieTimer > 0) return;
    if (!cookies.empty()) {
        for (const auto& light : cookieLight) {
            if (!Engine::IsAlive(light)) continue;
            // The draw is made per light, so lights can show different cookies after the same
            // change.
            light->cookie = cookies[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(cookies.size())))];
        }
    }
    CookieTimer();
}

void LightController::UntilFlicer() {
    untilFlickerTimer -= Engine::Time::deltaTime();
    if (untilFlickerTimer > 0) return;
    // Both timers must be drawn before the state changes, because Flickering reads them on the
    // next frame and a stale value at or below 0 would end the burst at once.
    FlickerFrequency();
    FlickeringTimer();
    if (!colors.empty()) StartCoroutine(ChangeBothColors());
    lightState = LightState::Flicker;
}

void LightController::Flickering() {
    const float dt = Engine::Time::deltaTime();
    flickeringTimer -= dt;
    frequencyTimer -= dt;
    // The end of the burst is tested before the toggle. Restoring the recorded states makes the
    // number of toggles irrelevant: an object that began active and was flipped three times is off
    // here and is switched on again.
    if (flickeringTimer <= 0) {
        for (size_t i = 0; i < objs.size() && i < startStatsOfLight.size(); ++i) {
            if (Engine::IsAlive(objs[i])) objs[i]->SetActive(startStatsOfLight[i]);
        }
        TimeUntilFlicker();
        lightState = LightState::UntilFlicker;
    } else if (frequencyTimer <= 0) {
        for (const auto& obj : objs) {
            // Each object flips from its own current state, so objects that began in opposite
            // states alternate.
            if (Engine::IsAlive(obj)) obj->SetActive(!obj->activeSelf());
        }
        FlickerFrequency();
    }
}

Engine::Routine LightController::ChangeBothColors() {
    if (colors.empty()) co_return;
    if (colorNumber < 0 || colorNumber >= static_cast<int>(colors.size())) colorNumber = 0;
    const glm::vec4 target = colors[static_cast<size_t>(colorNumber)];
    // What each light and tint had when this fade began (copies: the lists may change meanwhile).
    const auto lights = colorLights;
    const auto renderers = renderersMat;
    const auto alphas = startMatAlpha;
    std::vector<glm::vec4> lightFrom, tintFrom;
    // A dead light still takes a slot, filled with the target, so that lightFrom stays aligned
    // with lights.
    for (const auto& light : lights) lightFrom.push_back(Engine::IsAlive(light) ? light->color : target);
    for (const auto& renderer : renderers) {
        auto material = Engine::IsAlive(renderer) ? renderer->material() : nullptr;
        tintFrom.push_back(material ? material->GetColor(kTintColor) : target);
    }
    // f = 1 lands on the target itself.
    auto apply = [&](float f) {
        auto fade = [&](const glm::vec4& from) { return f >= 1.0f ? target : from + (target - from) * f; };
        for (size_t i = 0; i < lights.size(); ++i) {
            // Liveness is tested again on each step because a light can die between two frames of
            // the fade.
            if (Engine::IsAlive(lights[i])) lights[i]->color = fade(lightFrom[i]);
        }
        for (size_t i = 0; i < renderers.size(); ++i) {
            auto material = Engine::IsAlive(renderers[i]) ? renderers[i]->material() : nullptr;
            // The tint's alpha stays at the value recorded in Awake; the alpha of the listed
            // colour reaches the lights only.
            if (material) material->SetColor(kTintColor, WithAlpha(fade(tintFrom[i]), alphas[i]));
        }
    };
    float t = 0;
    // A timeChangeColor of 0 or less skips the loop, which also avoids dividing by zero, and the
    // target is applied at once below.
    while (t < timeChangeColor) {
        t += Engine::Time::deltaTime();
        apply(Engine::Mathf::Clamp01(t / timeChangeColor));
        co_await Engine::NextFrame();
    }
    apply(1.0f);
    // The index moves on only when a fade has finished, so a burst that opens during a fade aims
    // at the same colour. It wraps: with 3 colours, 2 is followed by 0. The list may have been
    // emptied during the fade, hence the test before the modulo.
    if (!colors.empty()) colorNumber = (colorNumber + 1) % static_cast<int>(colors.size());
}

void LightController::CookieTimer() { cookieTimer = Engine::Random::Range(minChangeCookie, maxChangeCookie); }
void LightController::TimeUntilFlicker() {
    untilFlickerTimer = Engine::Random::Range(minUntilFlicker, maxUntilFlicker);
}
void LightController::FlickerFrequency() {
    frequencyTimer = Engine::Random::Range(minFlickerFrequency, maxFlickerFrequency);
}
void LightController::FlickeringTimer() { flickeringTimer = Engine::Random::Range(minFlickering, maxFlickering); }

}  // namespace Tamsel
