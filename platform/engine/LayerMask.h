// Layers by name: the engine's own (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI") and the module's (8 "UI_3D", 9 "Environment", 10 "Env_Reflection");
// more can be named. A mask has bit n set for layer n.
#pragma once

#include <initializer_list>
#include <string>

namespace Tamsel::Engine::LayerMask {

// The layer of a name, or -1.
int NameToLayer(const std::string& name);
// The name of a layer, or empty.
std::string LayerToName(int layer);
// The mask of the named layers (unknown names add nothing).
int GetMask(std::initializer_list<std::string> names);
// Names layer 0 to 31 (an empty name frees it).
void SetLayerName(int layer, const std::string& name);

}  // namespace Tamsel::Engine::LayerMask
