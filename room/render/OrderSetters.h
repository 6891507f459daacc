// The 2-D sorting layer and order of a mesh renderer or of a 3-D label, set each time the
// component is enabled; without the renderer, nothing.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Tamsel {

class MeshRendererOrderSetter : public Engine::Component {
public:
    ~MeshRendererOrderSetter() override;
    std::string sortingLayerName = "Default";
    int order = 0;

protected:
    void OnEnable() override;
};

class TMPRendererOrderSetter : public Engine::Component {
public:
    ~TMPRendererOrderSetter() override;
    int sortingLayerID = 0;
    int order = 0;

protected:
    void OnEnable() override;
};

}  // namespace Tamsel
