// What the network manager's tests share: an engine, the in-process host app with scripted
// answers (its calls read back by method), a loopback gateway whose certificate the web layer
// trusts, and a fresh network manager, main-loop dispatcher and event centre for each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bridge/HostJson.h"
#include "bridge/NetMgr.h"
#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Engine.h"
#include "platform/host/MainThreadDispatcher.h"
#include "platform/web/WebClient.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/events/ConsoleCapture.h"
#include "tests/support/FrameSteps.h"
#include "tests/support/LoopbackGateway.h"

namespace Tamsel::Testing {

// The text with '"' and '\\' escaped, as JSON strings and the host's call texts write it.
inline std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}
// A call of a method with one String argument, as the host object records it.
inline std::string StringCall(const std::string& method, const std::string& text) {
    return method + "(String \"" + Escaped(text) + "\")";
}
inline std::string LogCall(int level, const std::string& tag, const std::string& text) {
    return "onUnityLog(int " + std::to_string(level) + ", String \"" + tag + "\", String \"" + Escaped(text) + "\")";
}

class NetMgrFixture : public ::testing::Test {
protected:
    NetMgrFixture() {
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        Java::HostBridge::SetCurrent(host.bridge());
    }
    ~NetMgrFixture() override {
        NetMgr::ResetForTesting();
        Web::WebClient::Instance().AbortAll();
        Web::WebClient::Instance().SetCaFile("");
        Common::EventCenter::ResetForTesting();
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        Common::UnityLogHelper::ResetForTesting();
        Java::HostBridge::SetCurrent(nullptr);
        std::filesystem::remove_all(std::filesystem::path(gateway.certificate().certFile).parent_path());
    }

    static std::string Folder() {
        static int next = 0;
        return (std::filesystem::temp_directory_path() /
                ("tamsel-netmgr-test-" + std::to_string(::getpid()) + "-" + std::to_string(next++)))
            .string();
    }

    void StartGateway() {
        gateway.Start();
        Web::WebClient::Instance().SetCaFile(gateway.certificate().certFile);
    }
    // The host's scene configurations of every scene.
    void AnswerSceneConfigs(const StringMap& configs) {
        host.Answer("getSceneConfigs", Java::JavaValue::String(TextMapJson(configs)));
    }
    // The host app names the loopback gateway as the gateway address.
    void AnswerGateway() { AnswerSceneConfigs({{"kSceneConfigsKey_HttpUrl", gateway.url()}}); }

    // The texts of the host object's calls ("onUnityLog(int 3, String \"UnityInfo\", ...)"),
    // of one method or of all.
    std::vector<std::string> HostCalls(const std::string& method = "") {
        std::vector<std::string> out;
        for (const auto& call : host.channel()->Calls()) {
            if (method.empty() || call.method == method) out.push_back(call.text);
        }
        return out;
    }
    std::vector<std::string> HostMethods() {
        std::vector<std::string> out;
        for (const auto& call : host.channel()->Calls()) out.push_back(call.method);
        return out;
    }

    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return Testing::StepUntil(engine, done, maxFrames);
    }

    Engine::Engine engine;
    ConsoleCapture console;
    InProcessScriptedHost host;
    LoopbackGateway gateway{Folder()};
};

}  // namespace Tamsel::Testing
