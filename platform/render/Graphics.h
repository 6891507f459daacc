// Copies between targets and textures: scaled copies, draws of a texture through a
// material, plain texture copies (where the device offers them) and pixel reads from the
// active target into a texture made in code.
#pragma once

#include <memory>

#include "platform/mesh/Material.h"
#include "platform/mesh/Texture2D.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel::Render {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // from the bottom-left corner
};

enum class CopyTextureSupport { None = 0, Basic = 1 };

// What the device offers. Tests may turn a capability off to take the other path.
struct SystemInfo {
    static CopyTextureSupport copyTextureSupport;
    static int maxTextureSize();
};

class Graphics {
public:
    // Draws `source` over the whole of `destination` (none: the active target, or the screen),
    // scaled with bilinear filtering; colours keep their meaning across sRGB and HDR formats.
    static void Blit(const std::shared_ptr<Engine::Texture>& source, const std::shared_ptr<RenderTexture>& destination);
    // The same through a material: `source` is its "_MainTex" for the draw.
    static void Blit(const std::shared_ptr<Engine::Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                     const std::shared_ptr<Engine::Material>& material, int pass = 0);
    // A plain copy of equal sizes and formats; false (nothing copied, one console error) when
    // the device does not offer copies or the two differ.
    static bool CopyTexture(const std::shared_ptr<RenderTexture>& source,
                            const std::shared_ptr<RenderTexture>& destination);
    // Resolves a multisampled target into its readable colour.
    static void Resolve(RenderTexture& target);
};

// Reads the rectangle of the active target (the screen when none) into `texture` with its
// corner at (destX, destY), bottom-left origin; pixels outside the target read as
// transparent black; the texture changes for drawing after Apply().
void ReadPixels(Engine::Texture2D& texture, const Rect& source, int destX, int destY);

// Destroys a texture or material made in code. The shared white texture refuses with a
// console error.
void DestroyAsset(const std::shared_ptr<Engine::Object>& object);

}  // namespace Tamsel::Render
