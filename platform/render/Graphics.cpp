/*
 * Copies images between textures and render targets and reads pixels back. Blit picks a
 * destination and draws a full-screen quad through a material, whereas CopyTexture moves colour
 * directly between framebuffers and runs no shader. Blit and ReadPixels both fall back on the
 * active render texture and then on the screen's target. The quad goes through the same GpuCache,
 * shader and property binding as other meshes, so DrawFullScreen has to set the built-in uniforms
 * to neutral values itself.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Console.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuCache.h"
#include "platform/render/MaterialBinding.h"
#include "platform/render/ProgramInfo.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"

namespace Tamsel::Render {

CopyTextureSupport SystemInfo::copyTextureSupport = CopyTextureSupport::Basic;

// Before the device is ready the answer is the engine's own texture limit, so the two results may
// differ.
int SystemInfo::maxTextureSize() {
    auto& device = RenderDevice::Instance();
    return device.Ready() ? device.maxSize() : Engine::Texture2D::kMaxSize;
}

namespace {

// Two triangles over clip space, clockwise as the built-in vertex stage sees them.
const std::shared_ptr<Engine::Mesh>& FullScreenQuad() {
    // Built once and kept, so GpuCache finds the same mesh each time and uploads it only once.
    // Corner (-1, -1) has uv (0, 0), which puts the source's first row at the bottom.
    static const auto mesh = [] {
        auto m = std::make_shared<Engine::Mesh>("FullScreenQuad");
        m->set_vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
        m->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        m->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
        return m;
    }();
    return mesh;
}

const std::shared_ptr<Engine::Material>& CopyMaterial() {
    static const auto material = std::make_shared<Engine::Material>("Hidden/BlitCopy", "Unlit");
    return material;
}

// The explicit destination wins, then the active render texture, then the screen. The result may
// be null, which Blit checks.
std::shared_ptr<RenderTexture> DestinationOf(const std::shared_ptr<RenderTexture>& destination) {
    if (destination) return destination;
    if (auto active = RenderTexture::active()) return active;
    return Screen::target();
}

// Draws nothing if the device is not ready, the target cannot be bound or even the error shader
// has no program. On return no framebuffer, program or vertex array is bound.
void DrawFullScreen(const std::shared_ptr<Engine::Texture>& source, RenderTexture& destination,
                    Engine::Material& material) {
    if (!RenderDevice::Instance().Ready() || !destination.BindForDrawing()) return;
    // Linear shader output is encoded to sRGB on write only for 8-bit targets marked as sRGB;
    // other targets store the values as they are.
    if (destination.sRGB() && destination.format() == RenderTextureFormat::ARGB32) {
        gl.Enable(GL_FRAMEBUFFER_SRGB);
    } else {
        gl.Disable(GL_FRAMEBUFFER_SRGB);
    }
    auto shader = Shader::Find(material.shaderName());
    if (!shader) shader = Shader::Find(kErrorShaderName);
    // A shader that is missing or yields no program is replaced by the error shader, the second
    // time without the material's keywords.
    unsigned program = shader->Program(material.keywords());
    if (!program) {
        shader = Shader::Find(kErrorShaderName);
        program = shader->Program({});
    }
    if (!program) return;
    gl.UseProgram(program);
    ProgramInfo& info = ProgramInfo::Of(program);
    // Must come before the three calls below, which override the shader's own depth and culling
    // state so that the quad covers the whole target. Its other state, such as blending, still
    // applies.
    ApplyRenderState(shader->source());
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    // With all three matrices at identity, the quad's corners are already clip-space positions.
    const glm::mat4 identity(1.0f);
    gl.UniformMatrix4fv(info.Builtin("u_ObjectToWorld"), 1, GL_FALSE, glm::value_ptr(identity));
    gl.UniformMatrix4fv(info.Builtin("u_WorldToView"), 1, GL_FALSE, glm::value_ptr(identity));
    gl.UniformMatrix4fv(info.Builtin("u_Projection"), 1, GL_FALSE, glm::value_ptr(identity));
    gl.Uniform1i(info.Builtin("u_Skinned"), 0);
    gl.Uniform1i(info.Builtin("u_LightCount"), 0);
    gl.Uniform1i(info.Builtin("u_FogMode"), 0);
    gl.Uniform1i(info.Builtin("u_LightmapOn"), 0);
    // The draw's source is the main texture for this draw only.
    const auto previous = material.GetTexture("_MainTex");
    // Materials are shared, the copy material by every plain Blit, so the old texture is put back
    // once BindProperties has read this one.
    material.SetTexture("_MainTex", source);
    BindProperties(info, material, shader->source());
    material.SetTexture("_MainTex", previous);
    auto& cache = GpuCache::Instance();
    cache.BindBones(nullptr, 0);
    // Fetched before the vertex array is bound, because a first upload ends by unbinding it.
    const MeshBuffers* buffers = cache.Mesh(FullScreenQuad());
    gl.BindVertexArray(buffers->vao);
    // The quad has one submesh, which starts at offset 0, hence the null offset; its count is 6.
    gl.DrawElements(GL_TRIANGLES, buffers->submeshes[0].second, GL_UNSIGNED_INT, nullptr);
    gl.BindVertexArray(0);
    gl.UseProgram(0);
    gl.Enable(GL_DEPTH_TEST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

void Graphics::Blit(const std::shared_ptr<Engine::Texture>& source, const std::shared_ptr<RenderTexture>& destination) {
    Blit(source, destination, CopyMaterial());
}

void Graphics::Blit(const std::shared_ptr<Engine::Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const std::shared_ptr<Engine::Material>& material, int /*pass: one pass per shader here*/) {
    auto target = DestinationOf(destination);
    // Nothing is drawn when source and target are the same, since a texture cannot be read while
    // it is drawn into. The test follows the fallback, so it also catches a null destination while
    // the source is active.
    if (!material || !target || target == source) return;
    DrawFullScreen(source, *target, *material);
}

// Copies colour only. Null arguments and framebuffers that cannot be had return false silently; a
// disabled feature or a mismatch in size or format is logged too.
bool Graphics::CopyTexture(const std::shared_ptr<RenderTexture>& source,
                           const std::shared_ptr<RenderTexture>& destination) {
    if (!source || !destination) return false;
    if (SystemInfo::copyTextureSupport == CopyTextureSupport::None) {
        Engine::Console::LogError("Graphics.CopyTexture: this device does not copy textures");
        return false;
    }
    if (source->width() != destination->width() || source->height() != destination->height() ||
        source->format() != destination->format()) {
        Engine::Console::LogError("Graphics.CopyTexture: the source and destination differ in size or format");
        return false;
    }
    const unsigned from = source->ResolvedFramebuffer();
    const unsigned to = destination->ResolvedFramebuffer();
    if (!from || !to) return false;
    // With sRGB conversion off, the stored values are copied unchanged.
    gl.Disable(GL_FRAMEBUFFER_SRGB);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    // Both rectangles have the same size, so pixels map one to one and nearest filtering blends
    // nothing.
    gl.BlitFramebuffer(0, 0, source->width(), source->height(), 0, 0, source->width(), source->height(),
                       GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Called for its effect on the target; the returned id is not needed.
void Graphics::Resolve(RenderTexture& target) { target.ResolvedTexture(); }

// Copies a rectangle of the current target into the texture at (destX, destY). Fractions of the
// rectangle are cut off, so x = 2.9 reads from 2. Texels that would land outside the texture are
// skipped, and those with no source pixel become transparent black.
void ReadPixels(Engine::Texture2D& texture, const Rect& source, int destX, int destY) {
    auto target = RenderTexture::active();
    if (!target) target = Screen::target();
    const RectInt rect{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                       static_cast<int>(source.height)};
    const Image::Image pixels = target->ReadPixels(rect);
    // Where the read rectangle starts inside the target (it is clipped to it).
    const int readX = std::clamp(rect.x, 0, target->width()), readY = std::clamp(rect.y, 0, target->height());
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const int tx = destX + x, ty = destY + y;
            if (tx < 0 || ty < 0 || tx >= texture.width() || ty >= texture.height()) continue;
            // Converts to a position in the clipped image. With rect.x = -2 the image starts at
            // readX = 0, so x = 0 gives px = -2 and is cleared, while x = 3 gives px = 1.
            const int px = rect.x + x - readX, py = rect.y + y - readY;
            Engine::Color32 c{0, 0, 0, 0};
            if (!pixels.empty() && px >= 0 && py >= 0 && px < pixels.width && py < pixels.height && rect.x + x >= 0 &&
                rect.y + y >= 0) {
                const uint8_t* p = pixels.PixelAt(px, py);
                c = {p[0], p[1], p[2], p[3]};
            }
            texture.SetPixel32(tx, ty, c);
        }
    }
}

// Ignores null and refuses the shared white texture, which GpuCache hands out wherever a texture
// is absent.
void DestroyAsset(const std::shared_ptr<Engine::Object>& object) {
    if (!object) return;
    if (object == Engine::Texture2D::whiteTexture()) {
        Engine::Console::LogError("Destroying the shared white texture is not allowed");
        return;
    }
    object->DestroyAsset();
}

}  // namespace Tamsel::Render
