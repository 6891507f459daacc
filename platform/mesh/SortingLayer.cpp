/*
 * Keeps the sorting layers in one process-wide list, where a layer's position is its value and a
 * counter hands out the ids. Default with id 0 is there from the start and after a reset, and no
 * other call removes entries, so lookups can fall back on it.
 */
#include "platform/mesh/SortingLayer.h"

#include <algorithm>

namespace Tamsel::Engine {
namespace {

struct Layer {
    std::string name;
    int id;
};

std::vector<Layer>& Layers() {
    static std::vector<Layer> layers{{"Default", 0}};
    return layers;
}

int& NextId() {
    static int next = 1;
    return next;
}

}  // namespace

// Adding a name that is already listed returns its existing id and uses up no new one.
int SortingLayer::Add(const std::string& name) {
    for (const auto& layer : Layers()) {
        if (layer.name == name) return layer.id;
    }
    Layers().push_back({name, NextId()++});
    return Layers().back().id;
}

int SortingLayer::NameToID(const std::string& name) {
    for (const auto& layer : Layers()) {
        if (layer.name == name) return layer.id;
    }
    // Default itself also gives 0, so the result does not tell a caller whether the name was
    // known.
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    for (const auto& layer : Layers()) {
        if (layer.id == id) return layer.name;
    }
    return "";
}

bool SortingLayer::IsValid(int id) {
    return std::any_of(Layers().begin(), Layers().end(), [id](const Layer& l) { return l.id == id; });
}

int SortingLayer::GetLayerValueFromID(int id) {
    const auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].id == id) return static_cast<int>(i);
    }
    // The recursion ends after one step, because id 0 is always in the list.
    return GetLayerValueFromID(0);
}

std::vector<std::string> SortingLayer::layerNames() {
    std::vector<std::string> names;
    for (const auto& layer : Layers()) names.push_back(layer.name);
    return names;
}

// The counter restarts along with the list, so an id kept from before may later name a different
// layer.
void SortingLayer::Reset() {
    Layers() = {{"Default", 0}};
    NextId() = 1;
}

}  // namespace Tamsel::Engine
