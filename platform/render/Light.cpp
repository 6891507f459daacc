/*
 * Keeps a process-wide list of weak references to the enabled lights, along with the scene-wide
 * ambient and fog settings. Enabling a light appends it to the list, disabling takes it out, and
 * ActiveLights turns what is left into owning pointers. The list does not keep a light alive, so
 * entries whose light is gone are swept out whenever it is edited or read.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/catalog/ComponentRegistry.h"

namespace Tamsel::Render {
namespace {
std::vector<std::weak_ptr<Light>>& Enabled() {
    static std::vector<std::weak_ptr<Light>> lights;
    return lights;
}
}  // namespace

glm::vec4 RenderSettings::ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
bool RenderSettings::fog = false;
glm::vec4 RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
float RenderSettings::fogDensity = 0.01f;

// Repeats the initialisers above: change both together, or a reset scene will differ from a fresh
// process.
void RenderSettings::Reset() {
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    fogDensity = 0.01f;
}

void ReadFields(Catalog::FieldReader& r, Light& c) {
    r.Read("color", c.color);
    r.Read("intensity", c.intensity);
    r.Read("cookie", c.cookieAsset);
}

namespace {
const Catalog::RegisterComponent<Light> kLight{"Light"};
}  // namespace

Light::~Light() = default;

// A cookie already set in code wins over the one content names.
void Light::Awake() {
    if (!cookie && !cookieAsset.empty()) cookie = cookieAsset.Get();
}

void Light::OnEnable() { Enabled().push_back(std::static_pointer_cast<Light>(shared_from_this())); }

void Light::OnDisable() {
    std::erase_if(Enabled(), [this](const std::weak_ptr<Light>& l) {
        auto light = l.lock();
        return !light || light.get() == this;
    });
}

std::vector<std::shared_ptr<Light>> Light::ActiveLights() {
    std::vector<std::shared_ptr<Light>> lights;
    std::erase_if(Enabled(), [](const std::weak_ptr<Light>& l) { return l.expired(); });
    for (const auto& weak : Enabled()) {
        auto light = weak.lock();
        if (!light || !light->isActiveAndEnabled()) continue;
        const auto& baked = light->bakingOutput;
        // Both conditions must hold: a light baked as Mixed still shines in real time.
        if (baked.isBaked && baked.lightmapBakeType == LightmapBakeType::Baked) continue;
        lights.push_back(light);
    }
    return lights;
}

}  // namespace Tamsel::Render
