/*
 * Builds a table from the template's own lightmap indices to positions in the global lightmap
 * list, writes renderer and light data through that table, and then stores the lengthened list.
 * This runs once on waking and again for each scene load announced while the component is enabled.
 * A repeated run matches the colour maps it added earlier, as long as they are still listed, so
 * the list does not grow with each load.
 */
#include "room/render/PrefabLightmapData.h"

#include <algorithm>

#include "platform/engine/Console.h"
#include "platform/engine/SceneLoaded.h"
#include "platform/render/RenderState.h"
#include "platform/render/Shader.h"

namespace Tamsel {

PrefabLightmapData::~PrefabLightmapData() = default;

void PrefabLightmapData::OnEnable() {
    // Zero means no subscription, so a second enable without a disable between them keeps the
    // single existing one.
    if (subscription_) return;
    // The callback holds only a weak pointer, so the subscription does not keep the component
    // alive; a call that arrives after its end finds nothing to lock and does nothing.
    std::weak_ptr<PrefabLightmapData> self = std::static_pointer_cast<PrefabLightmapData>(shared_from_this());
    subscription_ = Engine::SceneLoaded::Subscribe([self](const auto& scene, Engine::LoadSceneMode mode) {
        if (auto data = self.lock(); Engine::IsAlive(data)) data->OnSceneLoaded(scene, mode);
    });
}

void PrefabLightmapData::OnDisable() {
    if (subscription_) Engine::SceneLoaded::Unsubscribe(subscription_);
    // Without this reset the guard in OnEnable would refuse to subscribe again after a disable.
    subscription_ = 0;
}

void PrefabLightmapData::OnSceneLoaded(const std::shared_ptr<Engine::Scene>&, Engine::LoadSceneMode) { Init(); }

void PrefabLightmapData::Init() {
    if (m_RendererInfo.empty()) return;
    const auto& scene = Render::LightmapSettings::lightmaps;
    // The direction and mask lists run parallel to m_Lightmaps. One of a different length is
    // ignored as a whole, which also keeps the indexing below in range.
    const bool withDir = m_LightmapsDir.size() == m_Lightmaps.size();
    const bool withMasks = m_ShadowMasks.size() == m_Lightmaps.size();
    std::vector<int> offsets(m_Lightmaps.size());
    std::vector<Render::LightmapData> added;
    for (size_t i = 0; i < m_Lightmaps.size(); ++i) {
        int found = -1;
        for (size_t j = 0; j < scene.size(); ++j) {
            if (scene[j].lightmapColor == m_Lightmaps[i]) found = static_cast<int>(j);  // the last such entry
        }
        if (found >= 0) {
            offsets[i] = found;
            continue;
        }
        // New maps go behind the existing entries, so indices already held by other renderers stay
        // valid. With three scene entries and template maps A and B, where A is scene entry 1,
        // offsets becomes {1, 3}.
        offsets[i] = static_cast<int>(scene.size() + added.size());
        added.push_back(
            {m_Lightmaps[i], withDir ? m_LightmapsDir[i] : nullptr, withMasks ? m_ShadowMasks[i] : nullptr});
    }
    std::vector<Render::LightmapData> combined = scene;
    combined.insert(combined.end(), added.begin(), added.end());
    // The mode applies to the whole list, so a single missing direction map is enough to choose
    // NonDirectional.
    const bool directional =
        withDir && std::none_of(m_LightmapsDir.begin(), m_LightmapsDir.end(), [](const auto& t) { return !t; });
    Render::LightmapSettings::lightmapsMode =
        directional ? Render::LightmapsMode::CombinedDirectional : Render::LightmapsMode::NonDirectional;
    ApplyRendererInfo(m_RendererInfo, offsets, m_LightInfo);
    Render::LightmapSettings::lightmaps = std::move(combined);
}

void PrefabLightmapData::ApplyRendererInfo(const std::vector<RendererInfo>& infos,
                                           const std::vector<int>& lightmapOffsetIndex,
                                           const std::vector<LightInfo>& lightsInfo) {
    for (size_t i = 0; i < infos.size(); ++i) {
        const auto& info = infos[i];
        if (!info.renderer) continue;
        // Checked against the table before it is indexed; negative values are caught here too.
        if (info.lightmapIndex < 0 || info.lightmapIndex >= static_cast<int>(lightmapOffsetIndex.size())) {
            Engine::Console::LogError("PrefabLightmapData: renderer entry " + std::to_string(i) + " names lightmap " +
                                      std::to_string(info.lightmapIndex) + " of " +
                                      std::to_string(lightmapOffsetIndex.size()) + "; skipped");
            continue;
        }
        // Translates the template's index to the global one: with a table of {1, 3}, a stored
        // index of 1 becomes 3.
        info.renderer->lightmapIndex = lightmapOffsetIndex[static_cast<size_t>(info.lightmapIndex)];
        info.renderer->lightmapScaleOffset = info.lightmapOffsetScale;
        for (const auto& material : info.renderer->sharedMaterials()) {
            if (!material) continue;
            // Binds a material that arrived with content to the running build's shader.
            if (auto shader = Render::Shader::Find(material->shaderName())) material->set_shaderName(shader->name());
        }
    }
    for (const auto& info : lightsInfo) {
        if (!info.light) continue;
        // Replaces the light's whole baking output. The stored ints are cast directly, so they
        // must follow the numbering of the two enums.
        Render::LightBakingOutput output;
        output.probeOcclusionLightIndex = 0;
        output.occlusionMaskChannel = 0;
        output.lightmapBakeType = static_cast<Render::LightmapBakeType>(info.lightmapBaketype);
        output.mixedLightingMode = static_cast<Render::MixedLightingMode>(info.mixedLightingMode);
        output.isBaked = true;
        info.light->bakingOutput = output;
    }
}

}  // namespace Tamsel
