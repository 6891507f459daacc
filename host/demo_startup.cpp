// Demo of the whole start-up. The host app serves the remote content (the demo's, or the tree
// of --content DIR) from a loopback HTTPS content server on a thread of its own, gives the
// module a copy of the packaged data folder whose channel configuration names that server,
// and then watches the start-up frame by frame: the loading window's bar as a text progress
// bar with its marks, the download question (the host answers it), the failure alert (with
// --fail STEP the step fails once and the host taps retry), the end of the start-up, and the
// scene the host names (--scene), which the scripts enter. The run's exit code says whether
// the start-up completed and the module is in its scene.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

#include "host/DemoStep.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/script/Ed25519.h"
#include "platform/web/WebClient.h"
#include "shell/config/ChannelConfigFile.h"
#include "shell/config/ChannelConfigKey.h"
#include "shell/config/ConfigPathDefines.h"
#include "shell/hotupdate/HotUpdateMgr.h"
#include "shell/scenes/SceneMgr.h"
#include "shell/scripthost/ILRuntimeMgr.h"
#include "shell/windows/WindowMgr.h"
#include "shell/windows/WindowTree.h"
#include "shell/windows/Window_CommonAlert.h"
#if TAMSEL_HOST_GATEWAY
#include "tests/support/LoopbackServer.h"
#endif

namespace {

using namespace Tamsel;
namespace fs = std::filesystem;

#if TAMSEL_HOST_GATEWAY

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The loading window's bar in text: "[########------------]  40%  512.0KB/2.0MB".
std::string ProgressBar(float mark, const std::string& text) {
    constexpr int kWidth = 20;
    const int filled = static_cast<int>(std::lround(std::clamp(mark, 0.0f, 1.0f) * kWidth));
    std::string bar = "[" + std::string(filled, '#') + std::string(kWidth - filled, '-') + "] ";
    const std::string percent = std::to_string(static_cast<int>(std::lround(mark * 100)));
    return bar + std::string(3 - std::min<size_t>(3, percent.size()), ' ') + percent + "%" +
           (text.empty() ? "" : "  " + text);
}

// What the host app runs beside the module for the start-up: the content server, the run's
// own folder (removed when the process ends), the failure to show once, and the outcome.
struct StartupHost {
    std::ostream* out = nullptr;
    fs::path runFolder;
    std::unique_ptr<Testing::LoopbackServer> server;
    std::string failStep;
    bool failing = false;  // the failure is in place (until the host taps retry)
    std::atomic<bool> failCatalog{false};
    std::atomic<bool> failBundles{false};
    std::string scene;
    float lastMark = -1;
    bool answered = false;  // the download question of this run
    bool retried = false;
    bool over = false;
    bool sceneAsked = false;
    bool finished = false;

    ~StartupHost() {
        server.reset();
        std::error_code ignored;
        if (!runFolder.empty()) fs::remove_all(runFolder, ignored);
    }

    void Fail(bool on) {
        failing = on;
        if (failStep == "network") {
            Engine::Application::internetReachability = on ? Engine::NetworkReachability::NotReachable
                                                           : Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        } else if (failStep == "catalog") {
            failCatalog = on;
        } else if (failStep == "download") {
            failBundles = on;
        } else if (failStep == "script") {
            ILRuntimeMgr::Settings().teaKey =
                on ? "WrongKey-0123456789abcdefghijklm" : ScriptHostSettings::FromBuild().teaKey;
        }
    }
};

bool KnownFailStep(const std::string& step) {
    return step.empty() || step == "network" || step == "catalog" || step == "download" || step == "script";
}

// The packaged data folder for this run: a copy of the content's, whose channel configuration
// names the content server (the path of its content address kept).
bool PreparePackagedFolder(StartupHost& host, const fs::path& source, std::string& error) {
    const fs::path packaged = host.runFolder / "packaged";
    std::error_code failed;
    fs::copy(source, packaged, fs::copy_options::recursive, failed);
    if (failed) {
        error = "cannot copy " + source.string() + ": " + failed.message();
        return false;
    }
    const std::string bytes = ReadFile(packaged / "AppChannelConfig.txt");
    const auto text = DecodeChannelConfig(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), ChannelConfigKey());
    if (!text.object) {
        error =
            "the channel configuration " + (packaged / "AppChannelConfig.txt").string() + " is refused: " + text.error;
        return false;
    }
    auto object = *text.object;
    const std::string remote = object.value("RemoteAAUrl", std::string());
    const size_t scheme = remote.find("://");
    const size_t path = scheme == std::string::npos ? std::string::npos : remote.find('/', scheme + 3);
    object["RemoteAAUrl"] = host.server->url(path == std::string::npos ? "" : remote.substr(path));
    const auto encoded = EncodeChannelConfig(object, ChannelConfigKey());
    WriteFile(packaged / "AppChannelConfig.txt", std::string(encoded.begin(), encoded.end()));
    ConfigPathDefines::SetPackagedDataFolder(packaged.string());
    *host.out << "start-up: packaged data folder " << packaged.string() << ", content address "
              << object["RemoteAAUrl"].get<std::string>() << "\n";
    return true;
}

void Finish(Host::DemoContext& ctx, StartupHost& host, int code, const std::string& why) {
    if (host.finished) return;
    host.finished = true;
    ctx.exitCode = code;
    *host.out << "start-up: " << why << "\n";
}

// Once a frame, after the frame's work: the download question, the failure alert, the end.
void Watch(Host::DemoContext& ctx, StartupHost& host) {
    if (host.finished) return;
    auto& updater = HotUpdateMgr::Instance();
    auto alert = WindowMgr::Find<Window_CommonAlert>();
    if (alert && alert->IsShowing() && alert->btnMode == Window_CommonAlert::BtnMode::OneBtn && !host.answered) {
        host.answered = true;
        *host.out << "start-up: alert \"" << alert->title << "\": " << alert->content << " [" << alert->confirmStr
                  << "]\n";
        WriteUiTree(*host.out, *alert->transform, "    ");
        *host.out << "start-up: the host app answers " << alert->confirmStr << "\n";
        alert->OnConfirm();
    } else if (alert && alert->IsShowing() && alert->btnMode == Window_CommonAlert::BtnMode::TwoBtn &&
               !updater.isInit) {
        *host.out << "start-up: failure alert \"" << alert->title << "\": " << alert->content << " ["
                  << alert->cancleStr << "] [" << alert->confirmStr << "]\n";
        if (host.failing && !host.retried) {
            host.retried = true;
            host.answered = false;
            host.lastMark = -1;
            host.Fail(false);
            *host.out << "start-up: the host app lifts the --fail " << host.failStep << " failure and taps "
                      << alert->confirmStr << "\n";
            alert->OnConfirm();
            return;
        }
        Finish(ctx, host, 1, "failed: " + alert->content);
        return;
    }
    if (!host.over) return;
    if (host.scene.empty()) {
        Finish(ctx, host, 0, "completed; the host names no scene");
        return;
    }
    if (!host.sceneAsked) {
        host.sceneAsked = true;
        *host.out << "start-up: the host app names the scene \"" << host.scene << "\" (onLoadSceneAsync)\n";
        if (ctx.callBack) {
            ctx.callBack("onLoadSceneAsync", host.scene);
        } else {
            SceneMgr::Instance()->LoadScene(host.scene);
        }
        return;
    }
    if (SceneMgr::Instance()->curSceneName == host.scene) {
        Finish(ctx, host, 0, "completed; the module is in the scene \"" + host.scene + "\"");
    } else if (!SceneMgr::ContainScene(host.scene)) {
        Finish(ctx, host, 1, "completed, but \"" + host.scene + "\" is no scene of the module");
    }
}

const Host::DemoStep kStartup{
    "start-up", 26, [](Host::DemoContext& ctx) {
        static std::unique_ptr<StartupHost> host;
        host = std::make_unique<StartupHost>();
        host->out = &ctx.out;
        host->scene = ctx.scene;
        host->failStep = ctx.failStep;
        ctx.exitCode = 1;  // until the start-up completes
        if (!KnownFailStep(ctx.failStep)) {
            ctx.out << "start-up: unknown --fail step \"" << ctx.failStep
                    << "\" (network, catalog, download, script); nothing is made to fail\n";
            host->failStep.clear();
        }
        const fs::path content =
            ctx.startupContent.empty() ? fs::path(TAMSEL_DEMO_CONTENT_DIR) : fs::path(ctx.startupContent);
        host->runFolder = fs::path(ctx.contentDir) / ("startup-" + std::to_string(::getpid()));
        std::error_code ignored;
        fs::remove_all(host->runFolder, ignored);
        fs::create_directories(host->runFolder);

        // The remote content on a loopback HTTPS server; --fail catalog and download refuse its
        // catalogs or its bundles until the retry. Where the gateway runs, the server shows the
        // gateway's certificate (its key lies beside it, as test certificates are written), so the
        // client's one CA file trusts both servers.
        const std::string trusted = Web::WebClient::Instance().caFile();
        host->server = trusted.empty() ? std::make_unique<Testing::LoopbackServer>((host->runFolder / "tls").string())
                                       : std::make_unique<Testing::LoopbackServer>(Testing::TestCertificate{
                                             trusted, fs::path(trusted).replace_filename("server.key")});
        StartupHost* self = host.get();
        host->server->server().set_pre_routing_handler(
            [self](const httplib::Request& request, httplib::Response& response) {
                const bool refused = (self->failCatalog && request.path.find("/catalog_") != std::string::npos) ||
                                     (self->failBundles && request.path.ends_with(".bundle"));
                if (!refused) return httplib::Server::HandlerResponse::Unhandled;
                response.status = 503;
                return httplib::Server::HandlerResponse::Handled;
            });
        host->server->ServeFolder((content / "remote").string());
        // Handshakes move on once a frame, and frames are slow while the module starts up.
        host->server->server().set_read_timeout(5, 0);
        host->server->Start();
        ctx.out << "start-up: content server " << host->server->url("/") << " serves " << (content / "remote").string()
                << "\n";
        if (trusted.empty()) Web::WebClient::Instance().SetCaFile(host->server->certificate().certFile);
        std::string error;
        if (!PreparePackagedFolder(*host, content / "packaged", error)) {
            Finish(ctx, *host, 1, "cannot start: " + error);
            return;
        }
        Catalog::ContentCatalog::Instance().resourceManager().cache().SetFolder(
            (host->runFolder / "bundle-cache").string());

        // The script assembly's public key: the content's own signing.pub, else the demo's.
        fs::path pub = content / "signing.pub";
        if (!fs::exists(pub)) pub = fs::path(TAMSEL_DEMO_SCRIPTS_DIR) / "signing.pub";
        ILRuntimeMgr::Settings().publicKey = Script::ParseKeyHex(ReadFile(pub));
        if (!ILRuntimeMgr::Settings().publicKey) ctx.out << "start-up: no script key in " << pub.string() << "\n";

        // The engine's reachability, which the start-up checks; --fail network clears it.
        Engine::Application::internetReachability = Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        if (!host->failStep.empty()) {
            host->Fail(true);
            ctx.out << "start-up: --fail " << host->failStep << ": the step fails until the host taps retry\n";
        }

        HotUpdateMgr::progressObserver = [self](float mark, const std::string& text) {
            if (mark == self->lastMark) return;
            self->lastMark = mark;
            *self->out << "loading " << ProgressBar(mark, text) << "\n";
        };
        HotUpdateMgr::OnUpdateOver += Common::Action(
            [self] {
                self->over = true;
                *self->out << "start-up: OnUpdateOver\n";
            },
            nullptr, "HostOnUpdateOver");
        auto& engine = Engine::Engine::Current();
        engine.AddFrameHook(Engine::FramePhase::EndOfFrame, [&ctx] { Watch(ctx, *host); });
        ctx.busy.push_back([] { return !host->finished; });
        ctx.atEnd.push_back([&ctx] {
            if (!host->finished) Finish(ctx, *host, 1, "did not end in time: " + HotUpdateMgr::Instance().lastError);
            host.reset();
        });
    }};
#else
// A tree built without the tests has no loopback servers: the start-up cannot run.
const Host::DemoStep kStartup{
    "start-up", 26, [](Host::DemoContext& ctx) {
        ctx.exitCode = 1;
        ctx.out << "start-up: this build has no loopback content server (build with TAMSEL_TESTS)\n";
    }};
#endif

}  // namespace
