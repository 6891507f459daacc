/*
 * Keeps the 32 layer names in one table shared by the whole process, which SetLayerName can change
 * while running; name lookups scan it from layer 0 up, so the lowest layer wins when a name is
 * used twice.
 */
#include "platform/engine/LayerMask.h"

#include <array>

namespace Tamsel::Engine::LayerMask {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "UI_3D";
        n[9] = "Environment";
        n[10] = "Env_Reflection";
        return n;
    }();
    return names;
}

}  // namespace

int NameToLayer(const std::string& name) {
    const auto& names = Names();
    for (int i = 0; i < 32; ++i) {
        // Unnamed layers hold empty strings, so without the empty check an empty name would match
        // layer 3.
        if (!name.empty() && names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerToName(int layer) {
    return layer < 0 || layer > 31 ? std::string() : Names()[static_cast<size_t>(layer)];
}

int GetMask(std::initializer_list<std::string> names) {
    unsigned mask = 0;
    for (const auto& name : names) {
        // For "Water" and "UI" this gives 16 | 32 = 48.
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void SetLayerName(int layer, const std::string& name) {
    if (layer >= 0 && layer <= 31) Names()[static_cast<size_t>(layer)] = name;
}

}  // namespace Tamsel::Engine::LayerMask
