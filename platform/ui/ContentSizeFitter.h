// The layout component that sizes its element to its content, and the mark that asks for an
// element's layout to be worked out again. Headless: the fitter keeps its settings and counts
// the rebuilds asked of it; the UI layer lays nothing out, so it sizes nothing.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Tamsel::UI {

class ContentSizeFitter : public Tamsel::Engine::Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutDirty() { ++layoutRebuilds_; }
    // How many times a rebuild of this element's layout was asked for.
    int layoutRebuilds() const { return layoutRebuilds_; }

private:
    int layoutRebuilds_ = 0;
};

// Marks the layout of the element on this object as needing a rebuild: every layout
// component on it is told.
inline void MarkLayoutForRebuild(const Tamsel::Engine::GameObject& element) {
    for (const auto& fitter : element.GetComponents<ContentSizeFitter>()) fitter->SetLayoutDirty();
}

}  // namespace Tamsel::UI
