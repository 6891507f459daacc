// Stand-ins for what lives above the bridge: a network manager that owns a host call channel
// and a receiver and broadcasts each received record under its packet number as the record
// base, as the module's network manager does, and a scene manager that records its calls.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bridge/CallNativeChannel.h"
#include "bridge/INetMgr.h"
#include "bridge/ISceneMgr.h"
#include "bridge/TamselMessageChannel.h"
#include "bridge/TamselNetConfig.h"
#include "core/events/EventCenter.h"

namespace Tamsel::Testing {

class FakeNetMgr final : public INetMgr {
public:
    // Made on the main thread, with the host bridge that is current; registers itself.
    FakeNetMgr() : receiver_(this), channel_(this) { INetMgr::SetExisting(this); }
    ~FakeNetMgr() override { INetMgr::SetExisting(nullptr); }

    std::shared_ptr<tamsel::UserBase> GetTemporaryUserBase() override { return temporary; }
    void Receive(const std::shared_ptr<tamsel::TarsStruct>& record) override {
        Common::EventCenter::Broadcast(TamselNetConfig::GetUriByTars(*record), record);
    }
    ICallNativeChannel& GetNativeCaller() override { return channel_; }
    ITamselMessageChannel& GetCSharpRecvier() override { return receiver_; }
    CallNativeChannel& channel() { return channel_; }

    std::shared_ptr<tamsel::UserBase> temporary;

private:
    TamselMessageChannel receiver_;
    CallNativeChannel channel_;
};

class FakeSceneMgr final : public ISceneMgr {
public:
    FakeSceneMgr() { ISceneMgr::SetCurrent(this); }
    ~FakeSceneMgr() override { ISceneMgr::SetCurrent(nullptr); }
    void LoadScene(const std::string& sceneName) override { calls.push_back("LoadScene " + sceneName); }
    bool ContainScene(const std::string& sceneName) override { return scenes.count(sceneName) != 0; }
    void LoadRoleInfo(const std::string& config) override { calls.push_back("LoadRoleInfo " + config); }

    std::set<std::string> scenes{"role", "5"};
    std::vector<std::string> calls;
};

}  // namespace Tamsel::Testing
