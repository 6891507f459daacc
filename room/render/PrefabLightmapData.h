// Baked lighting carried by an object template: when the object is created (and after every
// scene load) it adds the template's lightmaps to the scene's lightmap list, reusing entries
// that hold the same colour map, and points the template's renderers and lights at them.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/Texture.h"
#include "platform/render/Light.h"

namespace Tamsel {

class PrefabLightmapData : public Engine::Component {
public:
    ~PrefabLightmapData() override;

    struct RendererInfo {
        std::shared_ptr<Engine::Renderer> renderer;
        int lightmapIndex = 0;  // into m_Lightmaps
        glm::vec4 lightmapOffsetScale{1, 1, 0, 0};
    };
    struct LightInfo {
        std::shared_ptr<Render::Light> light;
        int lightmapBaketype = 0;
        int mixedLightingMode = 0;
    };

    std::vector<RendererInfo> m_RendererInfo;
    std::vector<std::shared_ptr<Engine::Texture>> m_Lightmaps;
    std::vector<std::shared_ptr<Engine::Texture>> m_LightmapsDir;
    std::vector<std::shared_ptr<Engine::Texture>> m_ShadowMasks;
    std::vector<LightInfo> m_LightInfo;

    void Init();
    // A renderer entry whose lightmapIndex is outside m_Lightmaps is skipped with a console
    // error.
    static void ApplyRendererInfo(const std::vector<RendererInfo>& infos, const std::vector<int>& lightmapOffsetIndex,
                                  const std::vector<LightInfo>& lightsInfo);
    void OnSceneLoaded(const std::shared_ptr<Engine::Scene>& scene, Engine::LoadSceneMode mode);

protected:
    void Awake() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    int subscription_ = 0;
};

}  // namespace Tamsel
