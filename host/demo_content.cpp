// Demo of the content services: builds the demo content into the scratch folder, registers
// its catalog and loads a text asset and an object template through ResManager.
#include <functional>
#include <ostream>
#include <string>

#include "core/content/ResManager.h"
#include "host/DemoStep.h"
#include "platform/catalog/ContentBuilder.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/GameObject.h"

namespace {

using Tamsel::Catalog::ContentCatalog;
using Tamsel::Catalog::TextAsset;
using Tamsel::Common::ResManager;
namespace Engine = Tamsel::Engine;

void PrintTree(std::ostream& out, const Engine::GameObject& object, int depth) {
    out << std::string(2 * depth + 2, ' ') << object.name() << (object.activeSelf() ? "" : " (inactive)") << "\n";
    for (const auto& child : object.transform().children()) PrintTree(out, *child, depth + 1);
}

void LoadDemoContent(std::ostream& out) {
    ResManager::Instance().LoadAssetAsync<TextAsset>(
        "Assets/Demo/welcome.txt",
        [&out](std::shared_ptr<TextAsset> text) { out << "content: text asset arrived: " << text->text(); },
        [&out] { out << "content: text asset failed\n"; });
    ResManager::Instance().LoadInstanceObjAsync(
        "Assets/Demo/lamp.template",
        [&out](std::shared_ptr<Engine::GameObject> lamp) {
            out << "content: object template instantiated:\n";
            PrintTree(out, *lamp, 0);
        },
        [&out] { out << "content: object template failed\n"; });
}

const Tamsel::Host::DemoStep kContent{"content", 70, [](Tamsel::Host::DemoContext& ctx) {
    const std::string built = ctx.contentDir + "/demo-content";
    const auto result = Tamsel::Catalog::BuildContent(std::string(TAMSEL_SOURCE_DIR) + "/content/demo", built);
    if (!result.ok) {
        ctx.out << "content: build failed: " << result.error << "\n";
        return;
    }
    ctx.out << "content: built " << result.catalog.bundles.size() << " bundle(s), " << result.catalog.entries.size()
            << " entries into " << built << "\n";
    auto& catalog = ContentCatalog::Instance();
    catalog.resourceManager().cache().SetFolder(ctx.contentDir + "/bundle-cache");
    std::ostream& out = ctx.out;
    catalog.LoadContentCatalogAsync(result.catalogPath)->AddCompleted([&out](Tamsel::Catalog::AsyncOperationBase& op) {
        if (op.Status() != Tamsel::Catalog::AsyncOperationStatus::Succeeded) {
            out << "content: catalog failed: " << op.OperationException() << "\n";
            return;
        }
        out << "content: catalog registered\n";
        LoadDemoContent(out);
    });
}};

}  // namespace
