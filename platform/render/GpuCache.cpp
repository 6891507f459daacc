/*
 * Keeps GL copies of meshes and textures in maps keyed by the source's address, each entry with a
 * weak pointer that tells whether the source is still the same object. Lookups compare versions
 * and upload only when they differ, except for the per-owner meshes, which are refilled on each
 * call. Texture and WhiteTexture call each other, the white one standing in for what cannot be
 * drawn. DropUnused must run from time to time to free entries whose sources have expired.
 * Everything but meshCount needs a current GL context with its functions loaded.
 */
#include "platform/render/GpuCache.h"

#include "platform/mesh/Mesh.h"
#include "platform/mesh/Texture2D.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel::Render {
namespace {

// Replaces the buffer's whole contents and leaves it bound to GL_ARRAY_BUFFER, which the attribute
// pointer call that follows in Upload needs: it records the buffer bound at that moment.
void Fill(unsigned buffer, const void* data, size_t bytes) {
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_DYNAMIC_DRAW);
}

}  // namespace

GpuCache& GpuCache::Instance() {
    static GpuCache* cache = new GpuCache;  // its GL objects die with the context at exit
    return *cache;
}

// Fills the vertex array and its buffers from the mesh, creating them on first use. A null
// positions or normals means the mesh's own data.
void GpuCache::Upload(MeshBuffers& b, const Engine::Mesh& mesh, const std::vector<glm::vec3>* positions,
                      const std::vector<glm::vec3>* normals) {
    if (!b.vao) {
        gl.GenVertexArrays(1, &b.vao);
        gl.GenBuffers(7, b.buffers);
        gl.GenBuffers(1, &b.indices);
    }
    gl.BindVertexArray(b.vao);
    const auto& p = positions ? *positions : mesh.vertices();
    const auto& n = normals ? *normals : mesh.normals();
    Fill(b.buffers[0], p.data(), p.size() * sizeof(glm::vec3));
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.EnableVertexAttribArray(0);
    // Attributes a mesh lacks read as constants.
    auto attribute = [&](GLuint location, unsigned buffer, const void* data, size_t count, int width, size_t size,
                         float x, float y, float z, float w) {
        // An attribute counts as present only with one value per vertex: 3 uvs on a mesh of 4
        // vertices are ignored, since the GPU would read past their end.
        if (count == p.size() && count > 0) {
            Fill(buffer, data, count * size);
            gl.VertexAttribPointer(location, width, GL_FLOAT, GL_FALSE, 0, nullptr);
            gl.EnableVertexAttribArray(location);
        } else {
            gl.DisableVertexAttribArray(location);
            // This value belongs to the context and not to the vertex array. It works for cached
            // meshes because each location gets the same constant for every mesh.
            gl.VertexAttrib4f(location, x, y, z, w);
        }
    };
    // A missing normal reads as straight up, and further down a missing colour reads as white,
    // which leaves a product unchanged.
    attribute(1, b.buffers[1], n.data(), n.size(), 3, sizeof(glm::vec3), 0, 1, 0, 0);
    attribute(2, b.buffers[2], mesh.uv().data(), mesh.uv().size(), 2, sizeof(glm::vec2), 0, 0, 0, 0);
    attribute(3, b.buffers[3], mesh.colors().data(), mesh.colors().size(), 4, sizeof(glm::vec4), 1, 1, 1, 1);
    attribute(6, b.buffers[6], mesh.uv2().data(), mesh.uv2().size(), 2, sizeof(glm::vec2), 0, 0, 0, 0);
    const auto& weights = mesh.boneWeights();
    if (weights.size() == p.size() && !weights.empty()) {
        std::vector<uint32_t> bones(weights.size() * 4);
        std::vector<float> w(weights.size() * 4);
        for (size_t i = 0; i < weights.size(); ++i) {
            for (int k = 0; k < 4; ++k) {
                const int index = weights[i].index(k);
                // An unused slot has a negative index. It becomes bone 0 with weight 0, so it adds
                // nothing and does not turn into a huge unsigned index.
                bones[i * 4 + static_cast<size_t>(k)] = index < 0 ? 0u : static_cast<uint32_t>(index);
                w[i * 4 + static_cast<size_t>(k)] = index < 0 ? 0.0f : weights[i].weight(k);
            }
        }
        Fill(b.buffers[4], bones.data(), bones.size() * sizeof(uint32_t));
        gl.VertexAttribIPointer(4, 4, GL_UNSIGNED_INT, 0, nullptr);
        gl.EnableVertexAttribArray(4);
        Fill(b.buffers[5], w.data(), w.size() * sizeof(float));
        gl.VertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl.EnableVertexAttribArray(5);
    } else {
        gl.DisableVertexAttribArray(4);
        gl.DisableVertexAttribArray(5);
        gl.VertexAttrib4f(5, 0, 0, 0, 0);
    }
    // All submeshes share one index buffer. Submeshes of 6 and 3 indices are recorded as (0, 6)
    // and (24, 3), the offset being 6 indices of 4 bytes.
    std::vector<uint32_t> all;
    b.submeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& t = mesh.GetTriangles(s);
        b.submeshes.emplace_back(all.size() * sizeof(uint32_t), static_cast<int>(t.size()));
        all.insert(all.end(), t.begin(), t.end());
    }
    // The vertex array remembers this binding, so it must be made while the array is bound and
    // before it is unbound below.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(uint32_t)), all.data(),
                  GL_STATIC_DRAW);
    gl.BindVertexArray(0);
    b.version = mesh.version();
}

void GpuCache::Release(MeshBuffers& b) {
    if (!b.vao) return;
    gl.DeleteVertexArrays(1, &b.vao);
    gl.DeleteBuffers(7, b.buffers);
    gl.DeleteBuffers(1, &b.indices);
    b = {};
}

// The mesh must not be null. The returned pointer stays valid until DropUnused erases the entry,
// though a later call may refill what it points to.
const MeshBuffers* GpuCache::Mesh(const std::shared_ptr<Engine::Mesh>& mesh) {
    auto& entry = meshes_[mesh.get()];
    if (entry.source.lock() != mesh) {
        Release(entry.buffers);  // a new mesh at the address of one that is gone
        entry.source = mesh;
    }
    if (!entry.buffers.vao || entry.buffers.version != mesh->version()) Upload(entry.buffers, *mesh, nullptr, nullptr);
    return &entry.buffers;
}

// The vertex count comes from positions, so the mesh's uvs, colours and weights are used only
// where their counts match it.
const MeshBuffers* GpuCache::MeshWith(const std::shared_ptr<const void>& owner,
                                      const std::shared_ptr<Engine::Mesh>& mesh,
                                      const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals) {
    auto& entry = owned_[owner.get()];
    if (entry.owner.lock() != owner) {
        Release(entry.buffers);
        entry.owner = owner;
    }
    Upload(entry.buffers, *mesh, &positions, &normals);
    return &entry.buffers;
}

unsigned GpuCache::WhiteTexture() {
    if (!white_) white_ = Texture(Engine::Texture2D::whiteTexture());
    return white_;
}

unsigned GpuCache::Texture(const std::shared_ptr<Engine::Texture>& texture) {
    if (!texture) return WhiteTexture();
    if (auto* target = dynamic_cast<RenderTexture*>(texture.get())) {
        // A render texture owns its GL texture, so it gets no entry here and its id is asked for
        // on each call.
        const unsigned id = target->ResolvedTexture();
        return id ? id : WhiteTexture();
    }
    auto* image = dynamic_cast<Engine::Texture2D*>(texture.get());
    // Does not call WhiteTexture, which may be the caller: if the white image itself were
    // unusable, the two would call each other without end.
    if (!image || image->width() < 1) return white_ ? white_ : 0;
    auto& entry = textures_[texture.get()];
    if (entry.source.lock() != texture) {
        if (entry.id) gl.DeleteTextures(1, &entry.id);
        entry = {texture, 0, 0};
    }
    if (!entry.id) gl.GenTextures(1, &entry.id);
    gl.BindTexture(GL_TEXTURE_2D, entry.id);
    // Only level 0 is uploaded, so the mipmaps are rebuilt with it. The sRGB format makes sampling
    // return linear colour.
    if (entry.version != image->version()) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, image->width(), image->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      image->pixels().data());
        gl.GenerateMipmap(GL_TEXTURE_2D);
        entry.version = image->version();
    }
    // Filter and wrap are set on each call because a change to them is not looked for through the
    // version. Wrap modes other than Clamp repeat.
    const bool point = texture->filterMode == Engine::FilterMode::Point;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture->wrapMode == Engine::TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return entry.id;
}

void GpuCache::BindBones(const float* matrices, size_t count) {
    if (!bones_) gl.GenBuffers(1, &bones_);
    gl.BindBuffer(GL_SHADER_STORAGE_BUFFER, bones_);
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // With no bones a single identity matrix is bound, so the buffer is never empty. Otherwise
    // count is in matrices: 2 of them take 128 bytes.
    if (count == 0) {
        matrices = kIdentity;
        count = 1;
    }
    gl.BufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(count * 16 * sizeof(float)), matrices,
                  GL_DYNAMIC_DRAW);
    gl.BindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, bones_);
}

// Without a ready device nothing is deleted and the entries stay for a later call. Erasing returns
// the next iterator, so the loops advance only past entries they keep.
void GpuCache::DropUnused() {
    if (!RenderDevice::Instance().Ready()) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        Release(it->second.buffers);
        it = meshes_.erase(it);
    }
    for (auto it = owned_.begin(); it != owned_.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        Release(it->second.buffers);
        it = owned_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.source.expired()) {
            ++it;
            continue;
        }
        if (it->second.id) gl.DeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
}

}  // namespace Tamsel::Render
