// The reference room's content made in code: a fresh engine with "DynamicRoot", a catalog of
// the avatars' animator controller, the role head-up display and the three gift effect
// templates (any of them left out on request), loads that can be held by address, a scripted
// random source, and the console's lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/content/ResManager.h"
#include "core/log/UnityLogHelper.h"
#include "platform/catalog/AsyncOperation.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "room/logic/BaseGameManager_bak.h"
#include "tests/support/ConsoleLines.h"
#include "tests/support/FrameSteps.h"
#include "tests/support/HandMadeCatalog.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScriptedRandom.h"

namespace Tamsel::Testing {

inline constexpr const char* kControllerAddress = "Assets/Arts/Animation/Mr_AudioRoom.controller";
inline constexpr const char* kRoleHudAddress = "Assets/Arts/AudioRoom/Prefabs/RoleHUDRoot.prefab";
inline constexpr const char* kStartAddress = "Assets/Arts/Effect/Prefabs/Effect_CT_Love_Start.prefab";
inline constexpr const char* kLoopingAddress = "Assets/Arts/Effect/Prefabs/Effect_CT_Love_Gift.prefab";
inline constexpr const char* kEndAddress = "Assets/Arts/Effect/Prefabs/Effect_CT_Love_Hit.prefab";

class RoomContent : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = FreshScratchFolder("roleres");
        Catalog::ContentCatalog::ResetForTesting();
        Catalog::ContentCatalog::Instance().resourceManager().cache().SetFolder((scratch_ / "cache").string());
        ::BaseGameManager_bak::ResetForTesting();
        Catalog::OperationRunner::Instance().SetHoldForTesting(
            [this](const Catalog::AsyncOperationBase& op) { return held.count(op.DebugName()) > 0; });
        random = std::make_shared<ScriptedRandom>();
        Engine::Random::SetSource(random);
        dynamicRoot = Engine::GameObject::Create("DynamicRoot");
    }
    void TearDown() override {
        ::BaseGameManager_bak::ResetForTesting();
        // Loads still running end first: a load dropped unfinished keeps its handle for good.
        Catalog::OperationRunner::Instance().SetHoldForTesting(nullptr);
        Until([] { return Catalog::OperationRunner::Instance().pendingCount() == 0; });
        Engine::Random::SetSource(nullptr);
        Catalog::ContentCatalog::ResetForTesting();
        Common::UnityLogHelper::ResetForTesting();
        std::filesystem::remove_all(scratch_);
    }

    // The room's content, without the addresses in `missing` and with the bytes in `replaced`.
    void RegisterContent(const std::set<std::string>& missing = {},
                         const std::map<std::string, std::string>& replaced = {}) {
        const std::vector<HandMadeAsset> all{
            {kControllerAddress, "AnimatorController",
             R"({"name": "Mr_AudioRoom", "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})"},
            {kRoleHudAddress, "GameObject", R"({"name": "RoleHUDRoot", "children": [{"name": "NameTip"}]})"},
            {kStartAddress, "GameObject", R"({"name": "Effect_CT_Love_Start", "children": [{"name": "Spark"}]})"},
            {kLoopingAddress, "GameObject", R"({"name": "Effect_CT_Love_Gift"})"},
            {kEndAddress, "GameObject", R"({"name": "Effect_CT_Love_Hit"})"},
        };
        std::vector<HandMadeAsset> assets;
        for (const auto& asset : all) {
            if (missing.count(asset.key)) continue;
            assets.push_back(asset);
            if (auto it = replaced.find(asset.key); it != replaced.end()) assets.back().bytes = it->second;
        }
        RegisterHandMadeCatalog((scratch_ / "content").string(), "room", assets);
    }

    void Frames(int count) { engine.StepFrames(count, 1.0f / 30.0f); }
    bool Until(const std::function<bool()>& done) { return StepUntil(engine, done); }
    bool HasLine(const std::string& line) const {
        return std::find(console.lines.begin(), console.lines.end(), line) != console.lines.end();
    }

    Engine::Engine engine;
    ConsoleLines console;
    std::set<std::string> held;  // addresses whose loads do not move on
    std::shared_ptr<ScriptedRandom> random;
    std::shared_ptr<Engine::GameObject> dynamicRoot;
    std::filesystem::path scratch_;
};

}  // namespace Tamsel::Testing
