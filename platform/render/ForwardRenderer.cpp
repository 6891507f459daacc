/*
 * Draws what a camera sees into a render target in one forward pass. Render prepares and clears
 * the target, then Collect turns visible renderers into a sorted list with one item per submesh,
 * and the loop sets program, state, buffers and uniforms for each item before drawing it.
 * Properties are looked up in the material, then the globals, then the shader's defaults. GL state
 * outlives a draw, so the code sets what it depends on again instead of trusting what was left.
 * The functions at the end give other code the same state and property binding.
 */
#include "platform/render/ForwardRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Engine.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/mesh/Skinning.h"
#include "platform/mesh/SortingLayer.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialBinding.h"
#include "platform/render/ProgramInfo.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderState.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

namespace Tamsel::Render {
namespace {

// Authored colours are sRGB; shading works in linear light.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// Alpha is coverage, not light, so it is passed through unchanged.
glm::vec4 ToLinear(const glm::vec4& c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a}; }

// One submesh to draw, with its sort keys worked out beforehand so that comparing items is cheap.
// The renderer is a plain pointer, so it must stay alive until the list has been drawn; the other
// objects are shared.
struct DrawItem {
    Engine::Renderer* renderer;
    std::shared_ptr<Engine::Mesh> mesh;
    int submesh;
    std::shared_ptr<Engine::Material> material;
    std::shared_ptr<Shader> shader;
    int queue;
    float distance;  // along the camera's view
    int layerValue;  // the sorting layer's place in drawing order
    int order;       // the renderer's sorting order
};

// Sets blending, depth and culling in both directions, on and off, because the previous draw may
// have left any of them changed.
void SetState(const ShaderSource& s) {
    if (s.blend == BlendMode::Opaque) {
        gl.Disable(GL_BLEND);
    } else {
        gl.Enable(GL_BLEND);
        if (s.blend == BlendMode::Alpha) {
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            // The remaining blend mode adds the source to the target without using alpha.
            gl.BlendFunc(GL_ONE, GL_ONE);
        }
    }
    gl.DepthMask(s.zwrite ? GL_TRUE : GL_FALSE);
    // Indexed by the numeric value of ztest, so the order here must match that enum.
    static const GLenum kCompare[] = {GL_ALWAYS, GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GEQUAL, GL_GREATER};
    gl.DepthFunc(kCompare[static_cast<int>(s.ztest)]);
    if (s.cull == CullMode::Off) {
        gl.Disable(GL_CULL_FACE);
    } else {
        gl.Enable(GL_CULL_FACE);
        gl.CullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
}

// Material, then global, then shader default: the value of each property uniform.
void SetProperties(ProgramInfo& info, const Engine::Material& material, const ShaderSource& shader) {
    const auto& globals = ShaderGlobals::Instance();
    int unit = 0;
    for (const auto& p : info.properties) {
        if (p.type == GL_SAMPLER_2D) {
            // A texture found nowhere still goes to the cache as null and takes a unit, so the
            // sampler does not keep the texture of an earlier draw's unit by accident.
            std::shared_ptr<Engine::Texture> texture = material.GetTexture(p.name);
            if (!texture) {
                auto g = globals.textures.find(p.name);
                if (g != globals.textures.end()) texture = g->second;
            }
            gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
            gl.BindTexture(GL_TEXTURE_2D, GpuCache::Instance().Texture(texture));
            gl.Uniform1i(p.location, unit++);
        } else if (p.type == GL_FLOAT_VEC4) {
            glm::vec4 value(1.0f);
            // Tests whether the name is present, not its value, so a material colour of zero still
            // wins over a global one. With no source at all the value is white.
            if (material.colors().count(p.name)) {
                value = material.GetColor(p.name);
            } else if (auto g = globals.colors.find(p.name); g != globals.colors.end()) {
                value = g->second;
            } else if (auto d = shader.colors.find(p.name); d != shader.colors.end()) {
                value = d->second;
            }
            // A colour of 0.5 reaches the shader as about 0.214.
            const glm::vec4 linear = ToLinear(value);
            gl.Uniform4fv(p.location, 1, glm::value_ptr(linear));
        } else if (p.type == GL_FLOAT) {
            // A float that no source supplies is 0.
            float value = 0.0f;
            if (material.floats().count(p.name)) {
                value = material.GetFloat(p.name);
            } else if (auto g = globals.floats.find(p.name); g != globals.floats.end()) {
                value = g->second;
            } else if (auto d = shader.floats.find(p.name); d != shader.floats.end()) {
                value = d->second;
            }
            gl.Uniform1f(p.location, value);
        }
    }
    // Back to unit 0, so that later texture calls start from a known unit.
    gl.ActiveTexture(GL_TEXTURE0);
}

// The renderer's baked lightmap on the last texture unit; an index outside the scene's list
// draws without one.
void BindLightmap(ProgramInfo& info, const Engine::Renderer& renderer) {
    // Property textures count up from unit 0, so they stay clear of this one while a shader has at
    // most fifteen of them.
    constexpr int kLightmapUnit = 15;
    const auto& maps = LightmapSettings::lightmaps;
    const int index = renderer.lightmapIndex;
    const bool on =
        index >= 0 && index < static_cast<int>(maps.size()) && maps[static_cast<size_t>(index)].lightmapColor;
    // Written even when off, since a program keeps its uniform values and could still have the
    // lightmap of the previous renderer switched on.
    gl.Uniform1i(info.Builtin("u_LightmapOn"), on ? 1 : 0);
    if (!on) return;
    gl.ActiveTexture(GL_TEXTURE0 + kLightmapUnit);
    gl.BindTexture(GL_TEXTURE_2D, GpuCache::Instance().Texture(maps[static_cast<size_t>(index)].lightmapColor));
    gl.Uniform1i(info.Builtin("u_Lightmap"), kLightmapUnit);
    gl.Uniform4fv(info.Builtin("u_LightmapST"), 1, glm::value_ptr(renderer.lightmapScaleOffset));
    gl.ActiveTexture(GL_TEXTURE0);
}

// Gathers the submeshes of active objects on the camera's layers, then sorts them. There is no
// test against the view volume, so objects outside it are in the list too.
void Collect(const Camera& camera, std::vector<DrawItem>& items) {
    const glm::mat4 view = camera.worldToCameraMatrix();
    Engine::Engine::Current().ForEachObject([&](Engine::GameObject& go) {
        // The mask is made unsigned so that -1 has every bit set; layer 3 is tested with the value
        // 8. Returning true moves on to the next object.
        if (!go.activeInHierarchy() || !(static_cast<unsigned>(camera.cullingMask) & (1u << go.layer()))) return true;
        for (const auto& renderer : go.GetComponents<Engine::Renderer>()) {
            if (!renderer->isActiveAndEnabled()) continue;
            auto mesh = renderer->drawnMesh();
            if (!mesh || mesh->vertexCount() == 0) continue;
            const auto& materials = renderer->sharedMaterials();
            const glm::vec3 centre =
                glm::vec3(go.transform().localToWorldMatrix() * glm::vec4(mesh->bounds().center, 1));
            // The view looks down -z, so the sign is turned: a centre at view z = -12 has distance
            // 12. The whole mesh shares the distance of its bounds' centre.
            const float distance = -(view * glm::vec4(centre, 1.0f)).z;
            // Stops at the shorter of the two counts: with three submeshes and two materials the
            // third submesh is not drawn.
            for (int s = 0; s < mesh->subMeshCount() && s < static_cast<int>(materials.size()); ++s) {
                auto material = materials[static_cast<size_t>(s)];
                if (!material || mesh->GetTriangles(s).empty()) continue;
                auto shader = Shader::Find(material->shaderName());
                // This covers a shader name that is not found; a shader without a usable program
                // is replaced later, in Render.
                if (!shader) shader = Shader::Find(kErrorShaderName);
                // A negative queue on the material means the shader's own.
                const int queue = material->renderQueue >= 0 ? material->renderQueue : shader->renderQueue();
                items.push_back({renderer.get(), mesh, s, material, shader, queue, distance,
                                 Engine::SortingLayer::GetLayerValueFromID(renderer->sortingLayerID),
                                 renderer->sortingOrder});
            }
        }
        return true;
    });
    // Opaque draws by queue, then nearest first; transparent ones after them by sorting
    // layer, sorting order, queue, then farthest first.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool aOpaque = a.queue <= kQueueLastOpaque, bOpaque = b.queue <= kQueueLastOpaque;
        if (aOpaque != bOpaque) return aOpaque;
        if (aOpaque) {
            if (a.queue != b.queue) return a.queue < b.queue;
            // Near surfaces first lets the depth test reject what lies behind them before it is
            // shaded.
            return a.distance < b.distance;
        }
        // The layer outranks distance here: an item in layer 1 is drawn before one in layer 2 even
        // when it is nearer.
        if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
        if (a.order != b.order) return a.order < b.order;
        if (a.queue != b.queue) return a.queue < b.queue;
        // Blending needs the far surface in the target before the near one covers it.
        return a.distance > b.distance;
    });
}

}  // namespace

// Returns the number of draw calls made, or 0 when the device is not ready or the target cannot be
// bound.
int ForwardRenderer::Render(Camera& camera, RenderTexture& target) {
    if (!RenderDevice::Instance().Ready() || !target.BindForDrawing()) return 0;
    // The shaders write linear light. With this switch GL encodes it to sRGB on writing; other
    // targets take the linear values as they are.
    if (target.sRGB() && target.format() == RenderTextureFormat::ARGB32) {
        gl.Enable(GL_FRAMEBUFFER_SRGB);
    } else {
        gl.Disable(GL_FRAMEBUFFER_SRGB);
    }
    gl.Enable(GL_DEPTH_TEST);
    // Clearing obeys the depth mask, so it must be on here: a transparent draw of the last pass
    // may have turned it off, and the depth buffer would then keep its old contents.
    gl.DepthMask(GL_TRUE);
    // Front faces wind clockwise as the camera sees them (the other way in a reflected view).
    gl.FrontFace(GL::invertCulling ? GL_CCW : GL_CW);
    GLbitfield clear = 0;
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        glm::vec4 background = camera.backgroundColor;
        if (camera.clearFlags == CameraClearFlags::Skybox) {
            auto go = camera.gameObject();
            auto sky = go ? go->GetComponent<Skybox>() : nullptr;
            // Without an active sky that has a material, the camera's background colour stays in
            // use.
            if (sky && sky->isActiveAndEnabled() && sky->material) background = sky->material->color();
        }
        // The clear colour passes through the same encoding as shader output, so it has to be
        // linear as well.
        const glm::vec4 c = ToLinear(background);
        gl.ClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    // The depth-only mode clears just this buffer and keeps the colours already in the target.
    if (camera.clearFlags != CameraClearFlags::Nothing) {
        gl.ClearDepth(1.0);
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) gl.Clear(clear);

    std::vector<DrawItem> items;
    Collect(camera, items);
    const glm::mat4 view = camera.worldToCameraMatrix();
    const glm::mat4 projection = camera.projectionMatrix();
    const auto lights = Light::ActiveLights();
    glm::vec4 lightDirection[4], lightColor[4];
    int lightCount = 0;
    for (const auto& light : lights) {
        // Four is the size of the arrays here and in the lit shader. A lower quality setting
        // reduces the count, and zero or less leaves only ambient and baked light.
        if (lightCount >= std::min(4, QualitySettings::pixelLightCount)) break;
        auto go = light->gameObject();
        // The shader takes the dot product with the direction toward the light, hence the minus.
        lightDirection[lightCount] = glm::vec4(-go->transform().forward(), 0.0f);
        lightColor[lightCount] = ToLinear(light->color) * light->intensity;
        ++lightCount;
    }
    const glm::vec4 ambient = ToLinear(RenderSettings::ambientLight);
    // Mode 0 makes the shader return the colour without fog.
    const int fogMode = RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : 0;
    const glm::vec4 fogParams(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                              RenderSettings::fogDensity, 0.0f);
    const glm::vec4 fogColor = ToLinear(RenderSettings::fogColor);
    auto errorShader = Shader::Find(kErrorShaderName);
    auto& cache = GpuCache::Instance();
    int draws = 0;
    Engine::SkinMatrices skin;
    std::vector<float> bones;
    for (const auto& item : items) {
        // The material's keywords and the global ones are joined in a copy, so the material itself
        // is not changed.
        std::set<std::string> keywords = item.material->keywords();
        keywords.insert(ShaderGlobals::Instance().keywords.begin(), ShaderGlobals::Instance().keywords.end());
        std::shared_ptr<Shader> shader = item.shader;
        unsigned program = shader->Program(keywords);
        if (!program) {
            // From here on the error shader stands in fully: its render state and property
            // defaults are used as well.
            shader = errorShader;
            program = shader->Program({});
        }
        if (!program) continue;
        gl.UseProgram(program);
        ProgramInfo& info = ProgramInfo::Of(program);
        SetState(shader->source());

        auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(item.renderer);
        // Needs one weight entry per vertex. A mesh without them is drawn rigidly through its
        // object matrix.
        const bool hasBones = skinned && skinned->boneCount() > 0 &&
                              item.mesh->boneWeights().size() == static_cast<size_t>(item.mesh->vertexCount());
        const MeshBuffers* buffers = nullptr;
        const auto& weights = skinned ? skinned->blendShapeWeights() : std::vector<float>{};
        // With no weight other than zero the mesh has its plain shape, so the shared buffers serve
        // and no vertices are computed.
        if (std::any_of(weights.begin(), weights.end(), [](float w) { return w != 0.0f; })) {
            std::vector<glm::vec3> positions, normals;
            Engine::ApplyBlendShapes(*item.mesh, weights, positions, normals);
            // The blended vertices belong to this renderer's weights, so they are kept under the
            // renderer and not under the mesh alone.
            buffers = cache.MeshWith(skinned->shared_from_this(), item.mesh, positions, normals);
        } else {
            buffers = cache.Mesh(item.mesh);
        }
        if (hasBones) {
            skinned->ComputeSkin(skin);
            // Sixteen floats per matrix, column by column as the shader's buffer expects: two
            // bones take 32 floats and the second starts at 16. The vector is reused between items
            // to save allocations.
            bones.resize(skin.positions.size() * 16);
            for (size_t b = 0; b < skin.positions.size(); ++b) {
                const float* m = glm::value_ptr(skin.positions[b]);
                std::copy(m, m + 16, bones.begin() + static_cast<std::ptrdiff_t>(b * 16));
            }
            cache.BindBones(bones.data(), skin.positions.size());
        } else {
            cache.BindBones(nullptr, 0);
        }
        auto go = item.renderer->gameObject();
        const glm::mat4 model = go ? go->transform().localToWorldMatrix() : glm::mat4(1.0f);
        // Uniforms belong to a program, and the program can change from item to item, so the
        // values shared by the frame are sent again for each draw.
        gl.UniformMatrix4fv(info.Builtin("u_ObjectToWorld"), 1, GL_FALSE, glm::value_ptr(model));
        gl.UniformMatrix4fv(info.Builtin("u_WorldToView"), 1, GL_FALSE, glm::value_ptr(view));
        gl.UniformMatrix4fv(info.Builtin("u_Projection"), 1, GL_FALSE, glm::value_ptr(projection));
        gl.Uniform1i(info.Builtin("u_Skinned"), hasBones ? 1 : 0);
        gl.Uniform1i(info.Builtin("u_LightCount"), lightCount);
        if (lightCount > 0) {
            gl.Uniform4fv(info.Builtin("u_LightDirection"), lightCount, glm::value_ptr(lightDirection[0]));
            gl.Uniform4fv(info.Builtin("u_LightColor"), lightCount, glm::value_ptr(lightColor[0]));
        }
        gl.Uniform4fv(info.Builtin("u_Ambient"), 1, glm::value_ptr(ambient));
        const auto& time = Engine::Engine::Current().time();
        // The time at four speeds: 10 seconds gives 0.5, 10, 20 and 30.
        const glm::vec4 t(time.time / 20.0f, time.time, time.time * 2.0f, time.time * 3.0f);
        gl.Uniform4fv(info.Builtin("u_Time"), 1, glm::value_ptr(t));
        gl.Uniform1i(info.Builtin("u_FogMode"), fogMode);
        gl.Uniform4fv(info.Builtin("u_FogParams"), 1, glm::value_ptr(fogParams));
        gl.Uniform4fv(info.Builtin("u_FogColor"), 1, glm::value_ptr(fogColor));
        SetProperties(info, *item.material, shader->source());
        BindLightmap(info, *item.renderer);

        gl.BindVertexArray(buffers->vao);
        // The offset is in bytes into the bound index buffer, which is why it is passed as a
        // pointer.
        const auto& [offset, count] = buffers->submeshes[static_cast<size_t>(item.submesh)];
        gl.DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
        ++draws;
    }
    gl.BindVertexArray(0);
    gl.UseProgram(0);
    // Leaves the default framebuffer bound, so later GL calls do not draw into this target by
    // mistake.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    return draws;
}

}  // namespace Tamsel::Render

namespace Tamsel::Render {

// Changes GL state alone and needs no program in use.
void ApplyRenderState(const ShaderSource& shader) { SetState(shader); }

// The program that info describes must be in use, because GL sends uniforms to the current
// program.
void BindProperties(ProgramInfo& info, const Engine::Material& material, const ShaderSource& shader) {
    SetProperties(info, material, shader);
}

}  // namespace Tamsel::Render
