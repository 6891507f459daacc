// 3-D labels of the rich-text label library, as drawable data: the text, its colour, font
// size and line spacing lay out a block (glyphs are not rasterised: the block is one quad per
// line in the label's colour), drawn among the transparent draws by its sorting layer and
// order like any renderer.
//
// Layout, in the label's local units: a font size of 10 is one unit tall; each character
// advances half the font size; lines are one font size apart plus lineSpacing hundredths
// of it; the block is centred on the object.
#pragma once

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/mesh/Renderer.h"

namespace Tamsel::Render {

class TextMeshPro : public Engine::Renderer, public Engine::ICloneableComponent {
public:
    TextMeshPro();
    ~TextMeshPro() override;
    // The copy's text, colour and layout, and its renderer settings.
    void CloneTo(Engine::GameObject& clone) const override;

    std::string text;
    glm::vec4 color{1, 1, 1, 1};
    float fontSize = 36;
    float lineSpacing = 0;

    int lineCount() const;
    float preferredWidth() const;
    float preferredHeight() const;
    std::shared_ptr<Engine::Mesh> drawnMesh() const override;

private:
    mutable std::shared_ptr<Engine::Mesh> mesh_;
    mutable std::string builtText_;
    mutable glm::vec4 builtColor_{-1};
    mutable float builtSize_ = -1, builtSpacing_ = -1;
};

}  // namespace Tamsel::Render
