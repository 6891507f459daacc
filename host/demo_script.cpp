// Demo of the script host: registers the catalog of the signed script assembly that the build
// made from content/demo/scripts, sets the build's demo public key and loads the assembly
// through the content loader; then enters a scene module and lets the scripts run.
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "host/DemoStep.h"
#include "platform/catalog/ContentBuilder.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/script/Ed25519.h"
#include "shell/scripthost/ILRuntimeMgr.h"

namespace {

using Tamsel::ILRuntimeMgr;
namespace Engine = Tamsel::Engine;

// Reports the load's outcome once, at the end of the frame in which it is known.
void WatchLoad(std::ostream& out) {
    auto hook = std::make_shared<int>(0);
    *hook = Engine::Engine::Current().AddFrameHook(Engine::FramePhase::EndOfFrame, [&out, hook] {
        auto host = ILRuntimeMgr::Instance();
        if (!host->IsLoad() && !host->loadFailed()) return;
        if (host->IsLoad()) {
            out << "script: assembly verified and loaded; resources ready: "
                << (host->IsHotScriptResourceInit ? "yes" : "no") << "\n";
            host->LoadModule(5);
        } else {
            out << "script: load failed at " << Tamsel::ScriptLoadStageName(host->failedStage()) << ": "
                << host->loadError() << "\n";
        }
        Engine::Engine::Current().RemoveFrameHook(*hook);
    });
}

const Tamsel::Host::DemoStep kScript{
    "script host", 80, [](Tamsel::Host::DemoContext& ctx) {
        const std::string scripts = TAMSEL_DEMO_SCRIPTS_DIR;
        std::ifstream pub(scripts + "/signing.pub");
        const std::string text((std::istreambuf_iterator<char>(pub)), std::istreambuf_iterator<char>());
        const auto key = Tamsel::Script::ParseKeyHex(text);
        if (!key) {
            ctx.out << "script: no demo public key in " << scripts << "/signing.pub\n";
            return;
        }
        ILRuntimeMgr::Settings().publicKey = key;
        Tamsel::Catalog::ContentBuildOptions options;
        options.locatorId = "scripts";
        options.catalogName = "scripts";
        const auto built =
            Tamsel::Catalog::BuildContent(scripts + "/content", ctx.contentDir + "/script-content", options);
        if (!built.ok) {
            ctx.out << "script: content build failed: " << built.error << "\n";
            return;
        }
        std::ostream& out = ctx.out;
        Tamsel::Catalog::ContentCatalog::Instance()
            .LoadContentCatalogAsync(built.catalogPath)
            ->AddCompleted([&out](Tamsel::Catalog::AsyncOperationBase& op) {
                if (op.Status() != Tamsel::Catalog::AsyncOperationStatus::Succeeded) {
                    out << "script: catalog failed: " << op.OperationException() << "\n";
                    return;
                }
                out << "script: catalog registered; loading \"HotScriptDll\" with its signature\n";
                ILRuntimeMgr::Instance()->Load();
                WatchLoad(out);
            });
    }};

}  // namespace
