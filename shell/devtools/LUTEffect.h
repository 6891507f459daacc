// The colour-lookup post effect of the developers' scenes, kept as a shell: it knows its
// lookup texture and the ids of its three shader properties, and drawing it reads the
// texture's size and draws nothing. Nothing calls it.
#pragma once

#include <memory>

#include "platform/mesh/Texture2D.h"
#include "platform/render/RenderTexture.h"

class LUTEffect {
public:
    std::shared_ptr<Tamsel::Engine::Texture2D> lutTex;
    int lutTexID = 0;
    int lut2D_ParamsID = 0;
    int contrastID = 0;

    // The ids of "_LookupTex2D", "_Lut2D_Params" and "_Contrast".
    void InitPropertyToId();
    // Reads the lookup texture's width and height (none: nothing to read) and draws nothing.
    void RenderImage(const std::shared_ptr<Tamsel::Render::RenderTexture>& source,
                     const std::shared_ptr<Tamsel::Render::RenderTexture>& destination);
};
