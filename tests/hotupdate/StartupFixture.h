// A whole app for the start-up tests: the windows' scene, the demo content the build made
// (a copy of its packaged data folder and of the content server's tree, which a test may
// change), a loopback HTTPS content server on that tree, the channel configuration naming the
// server, a scripted host app behind the host call channel, and helpers that step frames until
// the start-up shows its end: the download question, the failure alert or the end event.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/NetMgr.h"
#include "core/singleton/CoroutineHelper.h"
#include "platform/engine/Application.h"
#include "platform/host/HostBridge.h"
#include "platform/script/Ed25519.h"
#include "platform/web/WebClient.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/config/ChannelConfigFile.h"
#include "shell/config/ChannelConfigKey.h"
#include "shell/config/ConfigMgr.h"
#include "shell/config/ConfigPathDefines.h"
#include "shell/config/HostEnvironmentSeam.h"
#include "shell/hotupdate/HotUpdateMgr.h"
#include "shell/i18n/I18N.h"
#include "shell/scripthost/ILRuntimeMgr.h"
#include "shell/windows/Window_CommonAlert.h"
#include "shell/windows/Window_CommonLoading.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/support/LoopbackServer.h"
#include "tests/windows/WindowScene.h"

namespace Tamsel::Testing {

class StartupFixture : public WindowScene {
public:  // the cases of a table of failures reach in too
    void SetUp() override {
        WindowScene::SetUp();
        namespace fs = std::filesystem;
        const fs::path built = TAMSEL_BINARY_DIR "/demo-content";
        packaged_ = scratch("packaged");
        remote_ = scratch("remote");
        fs::copy(built / "packaged", packaged_, fs::copy_options::recursive);
        fs::copy(built / "remote", remote_, fs::copy_options::recursive);
        server_ = std::make_unique<LoopbackServer>(scratch("tls"));
        server_->server().set_logger([this](const httplib::Request& request, const httplib::Response&) {
            std::lock_guard<std::mutex> lock(pathsMutex_);
            paths_.push_back(request.path);
        });
        server_->ServeFolder(remote_.string());
        server_->Start();
        Web::WebClient::Instance().SetCaFile(server_->certificate().certFile);
        WriteChannelConfig(server_->url("/aa"));
        ConfigPathDefines::SetPackagedDataFolder(packaged_.string());

        AppChannelConfig::ResetForTesting();
        I18N::ResetForTesting();
        Engine::Application::ResetForTesting();
        HotUpdateMgr::ResetForTesting();
        ConfigMgr::DestroyInstanceForTesting();
        Common::ResManager::CommonResourceLoactorId.clear();
        HostEnvironmentSeam::Set([] { return HostEnvironmentAnswers{"Demo", true, "EN", {"CN", "EN", "TC"}}; });

        auto& settings = ILRuntimeMgr::Settings();
        settings = ScriptHostSettings::FromBuild();
        std::ifstream pub(TAMSEL_BINARY_DIR "/demo-scripts/signing.pub");
        settings.publicKey = Script::ParseKeyHex(std::string(std::istreambuf_iterator<char>(pub), {}));

        Java::HostBridge::SetCurrent(host_.bridge());
    }

    void TearDown() override {
        Web::WebClient::Instance().AbortAll();
        Web::WebClient::Instance().SetCaFile("");
        Web::WebClient::Instance().SetFileRoot("");
        HotUpdateMgr::ResetForTesting();
        ConfigMgr::DestroyInstanceForTesting();
        HostEnvironmentSeam::Set(nullptr);
        AppChannelConfig::ResetForTesting();
        I18N::ResetForTesting();
        Engine::Application::ResetForTesting();
        ConfigPathDefines::SetPackagedDataFolder("PackagedData");
        ILRuntimeMgr::Settings() = ScriptHostSettings::FromBuild();
        NetMgr::ResetForTesting();
        Java::HostBridge::SetCurrent(nullptr);
        server_.reset();
        WindowScene::TearDown();
    }

    // The packaged channel configuration with the content address given.
    void WriteChannelConfig(const std::string& remoteUrl, bool withCommonVersion = true) {
        nlohmann::ordered_json object = {{"RemoteAAUrl", remoteUrl},
                                         {"Channel", "neice"},
                                         {"BuildMode", "debug"},
                                         {"Version", "V1.0"},
                                         {"AddressableVersion", "V1.0"}};
        if (withCommonVersion) object["AddressableVersion_Common"] = "V1.0";
        const auto bytes = EncodeChannelConfig(object, ChannelConfigKey());
        std::ofstream(packaged_ / "AppChannelConfig.txt", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path catalogFolder() const { return remote_ / "aa/neice/debug/Common/Android"; }

    HotUpdateMgr& updater() { return HotUpdateMgr::Instance(); }
    std::shared_ptr<Window_CommonAlert> alert() { return WindowMgr::Find<Window_CommonAlert>(); }
    bool AlertShown() {
        auto shown = alert();
        return shown && shown->IsShowing();
    }

    // Steps frames (each `frame` seconds of game time) until the condition holds; false when
    // it did not within `maxFrames`.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000, float frame = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine.Step(frame);
            if (frame > 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }

    // Runs the start-up until it completes, answering the download question when it is asked.
    bool RunToEnd() {
        return StepUntil([this] {
            if (AlertShown() && alert()->btnMode == Window_CommonAlert::BtnMode::OneBtn) {
                alert()->OnConfirm();
                ++confirmations;
            }
            return updater().isInit || (AlertShown() && alert()->btnMode == Window_CommonAlert::BtnMode::TwoBtn);
        });
    }

    // The paths the content server was asked for.
    std::vector<std::string> ServedPaths() {
        std::lock_guard<std::mutex> lock(pathsMutex_);
        return paths_;
    }

    // What the host app received through onUnityLog with the start-up's tag.
    std::vector<std::string> HostStartupLogs() {
        std::vector<std::string> logs;
        for (const auto& call : host_.channel()->Calls()) {
            if (call.method == "onUnityLog" && call.args.size() == 3 && call.args[1].AsString() == "HotUpdateMgr") {
                logs.push_back(call.args[2].AsString().value_or(""));
            }
        }
        return logs;
    }

    int confirmations = 0;
    std::filesystem::path packaged_;
    std::filesystem::path remote_;
    InProcessScriptedHost host_;
    std::unique_ptr<LoopbackServer> server_;

private:
    std::mutex pathsMutex_;
    std::vector<std::string> paths_;
};

}  // namespace Tamsel::Testing
