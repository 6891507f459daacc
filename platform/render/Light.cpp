#include "platform/render/Light.h"

#include <algorithm>

namespace Tamsel::Render {
namespace {
std::vector<std::weak_ptr<Light>>& Enabled() {
    static std::vector<std::weak_ptr<Light>> lights;
    return lights;
}
}  // namespace

glm::vec4 RenderSettings::ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

Light::~Light() = default;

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
        if (auto light = weak.lock(); light && light->isActiveAndEnabled()) lights.push_back(light);
    }
    return lights;
}

}  // namespace Tamsel::Render
