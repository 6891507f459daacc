/*
 * Replaces the global fog settings in Start and puts the earlier ones back in OnDestroy. Each
 * setter restores what it found, so setters whose lifetimes overlap must be destroyed in reverse
 * order of starting.
 */
#include "room/render/FogSetter.h"

namespace Tamsel {

FogSetter::~FogSetter() = default;

void FogSetter::Start() {
    if (!fogEnable) return;
    using Render::RenderSettings;
    // Records that the saved values are valid; they must be read before the writes below.
    hasChangedFogSetting = true;
    preFogEnable = RenderSettings::fog;
    preFogColor = RenderSettings::fogColor;
    preFogMode = RenderSettings::fogMode;
    preStartDis = RenderSettings::fogStartDistance;
    preEndDis = RenderSettings::fogEndDistance;
    preDensityForExpMode = RenderSettings::fogDensity;
    RenderSettings::fog = true;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogStartDistance = startDis;
    RenderSettings::fogEndDistance = endDis;
    RenderSettings::fogDensity = densityForExpMode;
}

void FogSetter::OnDestroy() {
    // Without this test, a setter that never applied its fog would overwrite the global settings
    // with values it had not saved.
    if (!hasChangedFogSetting) return;
    using Render::RenderSettings;
    RenderSettings::fog = preFogEnable;
    RenderSettings::fogColor = preFogColor;
    RenderSettings::fogMode = preFogMode;
    RenderSettings::fogStartDistance = preStartDis;
    RenderSettings::fogEndDistance = preEndDis;
    RenderSettings::fogDensity = preDensityForExpMode;
}

}  // namespace Tamsel
