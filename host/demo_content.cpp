// Demo of the content services: builds the demo's models into a local catalog in the scratch
// folder and registers it (the models step loads from it); once the start-up has completed, loads
// a text asset and an object template of the common catalog through ResManager.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "core/content/ResManager.h"
#include "host/DemoStep.h"
#include "platform/catalog/ContentBuilder.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/GameObject.h"
#include "shell/hotupdate/HotUpdateMgr.h"

namespace {

using Tamsel::Catalog::ContentCatalog;
using Tamsel::Catalog::TextAsset;
using Tamsel::Common::ResManager;
namespace Engine = Tamsel::Engine;

void PrintTree(std::ostream& out, const Engine::GameObject& object, int depth) {
    out << std::string(2 * depth + 2, ' ') << object.name() << (object.activeSelf() ? "" : " (inactive)") << "\n";
    for (const auto& child : object.transform().children()) PrintTree(out, *child, depth + 1);
}

// The loads under way; the frame loop runs on until they have ended.
int pendingLoads = 0;

void LoadDemoContent(std::ostream& out) {
    pendingLoads += 2;
    ResManager::Instance().LoadAssetAsync<TextAsset>(
        "Assets/Demo/welcome.txt",
        [&out](std::shared_ptr<TextAsset> text) {
            --pendingLoads;
            out << "content: text asset arrived: " << text->text();
        },
        [&out] {
            --pendingLoads;
            out << "content: text asset failed\n";
        });
    ResManager::Instance().LoadInstanceObjAsync(
        "Assets/Demo/lamp.template",
        [&out](std::shared_ptr<Engine::GameObject> lamp) {
            --pendingLoads;
            out << "content: object template instantiated:\n";
            PrintTree(out, *lamp, 0);
        },
        [&out] {
            --pendingLoads;
            out << "content: object template failed\n";
        });
}

const Tamsel::Host::DemoStep kContent{
    "content", 70, [](Tamsel::Host::DemoContext& ctx) {
        std::ostream& out = ctx.out;
        ctx.busy.push_back([] { return pendingLoads > 0; });
        Tamsel::HotUpdateMgr::OnUpdateOver +=
            Tamsel::Common::Action([&out] { LoadDemoContent(out); }, nullptr, "LoadDemoContent");
        // The models alone: the rest of content/demo is the start-up's, served by the content server.
        const std::string source = ctx.contentDir + "/local-content-src";
        const std::string built = ctx.contentDir + "/local-content";
        std::error_code ignored;
        std::filesystem::remove_all(source, ignored);
        std::filesystem::create_directories(source);
        std::filesystem::copy(std::string(TAMSEL_SOURCE_DIR) + "/content/demo/models", source + "/models",
                              std::filesystem::copy_options::recursive, ignored);
        Tamsel::Catalog::ContentBuildOptions options;
        options.locatorId = "local";
        options.catalogName = "local";
        const auto result = Tamsel::Catalog::BuildContent(source, built, options);
        if (!result.ok) {
            ctx.out << "content: build failed: " << result.error << "\n";
            return;
        }
        ctx.out << "content: built " << result.catalog.bundles.size() << " bundle(s), " << result.catalog.entries.size()
                << " entries into " << built << "\n";
        ContentCatalog::Instance()
            .LoadContentCatalogAsync(result.catalogPath)
            ->AddCompleted([&out](Tamsel::Catalog::AsyncOperationBase& op) {
                if (op.Status() != Tamsel::Catalog::AsyncOperationStatus::Succeeded) {
                    out << "content: catalog failed: " << op.OperationException() << "\n";
                    return;
                }
                out << "content: local catalog registered\n";
            });
    }};

}  // namespace
