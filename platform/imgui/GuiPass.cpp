/*
 * Keeps a list of GUI drawers for each engine and runs them from one hook in the engine's Render
 * phase. The first Add for an engine creates its list and installs the hook. Drawers are held
 * weakly, so being listed does not keep a component alive.
 */
#include "platform/imgui/GuiPass.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/imgui/GuiPassState.h"

namespace Tamsel::Gui {
namespace {

struct Drawers {
    std::vector<std::weak_ptr<GuiBehaviour>> list;  // in enable order
};

// The drawers of each engine; the engine's hook owns them, so they go with the engine.
std::map<const Engine::Engine*, std::weak_ptr<Drawers>>& Passes() {
    static std::map<const Engine::Engine*, std::weak_ptr<Drawers>> passes;
    return passes;
}

void RunPass(Engine::Engine& engine, Drawers& drawers) {
    std::erase_if(drawers.list, [](const auto& weak) { return weak.expired(); });
    const auto list = drawers.list;  // a drawer may enable or disable others
    auto& frame = CurrentPassFrame();
    // Cleared at the start and not at the end, so the last pass's controls stay readable between
    // passes.
    frame.controls.clear();
    frame.clickTaken = false;
    frame.running = true;
    for (const auto& weak : list) {
        auto drawer = weak.lock();
        // Checked at each turn because an earlier drawer may have disabled or destroyed this one.
        // One enabled during the pass is not in the copy and waits for the next pass.
        if (!drawer || !drawer->isActiveAndEnabled()) continue;
        engine.Guard(Engine::DescribeStep(*drawer, "OnGUI"), [&] { drawer->OnGUI(); });
    }
    frame.running = false;
}

std::shared_ptr<Drawers> DrawersOf(Engine::Engine& engine, bool create) {
    auto& passes = Passes();
    // Dropping dead entries first keeps a new engine at a reused address from finding the old
    // engine's entry.
    std::erase_if(passes, [](const auto& entry) { return entry.second.expired(); });
    auto it = passes.find(&engine);
    if (it != passes.end()) return it->second.lock();
    if (!create) return nullptr;
    auto drawers = std::make_shared<Drawers>();
    Engine::Engine* owner = &engine;
    // The hook holds the strong reference; the map keeps a weak one.
    engine.AddFrameHook(Engine::FramePhase::Render, [owner, drawers] { RunPass(*owner, *drawers); });
    passes[&engine] = drawers;
    return drawers;
}

}  // namespace

void GuiPass::Add(Engine::Engine& engine, const std::shared_ptr<GuiBehaviour>& drawer) {
    auto drawers = DrawersOf(engine, true);
    // A drawer already listed is not added again, so it draws once per pass.
    const bool known = std::any_of(drawers->list.begin(), drawers->list.end(),
                                   [&](const auto& weak) { return weak.lock() == drawer; });
    if (!known) drawers->list.push_back(drawer);
}

void GuiPass::Remove(Engine::Engine& engine, const GuiBehaviour& drawer) {
    // Passing false avoids installing a hook merely to remove something.
    if (auto drawers = DrawersOf(engine, false)) {
        std::erase_if(drawers->list, [&](const auto& weak) {
            auto live = weak.lock();
            return !live || live.get() == &drawer;
        });
    }
}

}  // namespace Tamsel::Gui
