// The 2-D sorting layers: named layers in drawing order ("Default", id 0, first). Renderers
// and labels name one by id; transparent draws rank by the layer's place in this order,
// then by the renderer's sorting order.
#pragma once

#include <string>
#include <vector>

namespace Tamsel::Engine {

class SortingLayer {
public:
    // Appends a layer (drawn after those before it); the id of an existing name is returned.
    static int Add(const std::string& name);
    // 0 (the default layer) for an unknown name; the name "" for an unknown id.
    static int NameToID(const std::string& name);
    static std::string IDToName(int id);
    static bool IsValid(int id);
    // The layer's place in drawing order; the default layer's for an unknown id.
    static int GetLayerValueFromID(int id);
    static std::vector<std::string> layerNames();
    // Back to the default layer alone.
    static void Reset();
};

}  // namespace Tamsel::Engine
