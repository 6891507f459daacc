/*
 * Shows text as one coloured quad per line, centred on the local origin, with sizes estimated from
 * character counts instead of glyph measurements. drawnMesh() rebuilds the mesh only when the
 * text, colour, size or spacing differs from the last build. It takes its vertical layout from
 * preferredHeight(), so the two must use the same line height and spacing.
 */
#include "platform/render/TextLabel.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"

namespace Tamsel::Render {
namespace {

// Empty text gives one empty line, which is why lineCount() and drawnMesh() test for it first; a
// newline at the end also adds an empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Characters, not bytes: UTF-8 continuation bytes do not advance.
int Characters(const std::string& line) {
    return static_cast<int>(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

TextMeshPro::TextMeshPro() { set_sharedMaterial(std::make_shared<Engine::Material>("TextLabel", "Unlit/Transparent")); }

TextMeshPro::~TextMeshPro() = default;

void TextMeshPro::CloneTo(Engine::GameObject& clone) const {
    auto copy = clone.AddComponent<TextMeshPro>();
    CopyRendererTo(*copy);
    copy->text = text;
    copy->color = color;
    copy->fontSize = fontSize;
    copy->lineSpacing = lineSpacing;
}

int TextMeshPro::lineCount() const { return text.empty() ? 0 : static_cast<int>(Lines(text).size()); }

float TextMeshPro::preferredWidth() const {
    int widest = 0;
    for (const auto& line : Lines(text)) widest = std::max(widest, Characters(line));
    return static_cast<float>(widest) * fontSize * 0.05f;
}

float TextMeshPro::preferredHeight() const {
    const int lines = lineCount();
    if (lines == 0) return 0;
    const float line = fontSize * 0.1f;
    // Spacing is a percentage of the line height and counts only between lines: at size 10 with
    // spacing 50, three lines take 3 + 2 * 0.5 = 4 units.
    return line * static_cast<float>(lines) + line * lineSpacing / 100.0f * static_cast<float>(lines - 1);
}

std::shared_ptr<Engine::Mesh> TextMeshPro::drawnMesh() const {
    if (mesh_ && builtText_ == text && builtColor_ == color && builtSize_ == fontSize && builtSpacing_ == lineSpacing) {
        return mesh_;
    }
    builtText_ = text;
    builtColor_ = color;
    builtSize_ = fontSize;
    builtSpacing_ = lineSpacing;
    // The same mesh object is refilled on later builds, so those who hold it see the new text.
    if (!mesh_) mesh_ = std::make_shared<Engine::Mesh>("TextLabel");
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> triangles;
    const float lineHeight = fontSize * 0.1f, pitch = lineHeight * (1.0f + lineSpacing / 100.0f);
    const float top = preferredHeight() / 2.0f;
    const auto lines = text.empty() ? std::vector<std::string>{} : Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Half of the 0.05 per character in preferredWidth(); change both together. Four
        // characters at size 10 reach from -1 to 1.
        const float half = static_cast<float>(Characters(lines[i])) * fontSize * 0.025f;
        // A blank line gets no quad but still takes up its height, because the position comes from
        // the line's index.
        if (half <= 0) continue;
        const float y1 = top - pitch * static_cast<float>(i), y0 = y1 - lineHeight;
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{-half, y0, 0}, {-half, y1, 0}, {half, y1, 0}, {half, y0, 0}});
        normals.insert(normals.end(), 4, {0, 0, -1});
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh_->set_vertices(vertices);
    mesh_->set_normals(normals);
    mesh_->set_uv(uv);
    mesh_->set_colors(std::vector<glm::vec4>(vertices.size(), color));
    mesh_->SetTriangles(triangles, 0);
    return mesh_;
}

}  // namespace Tamsel::Render
