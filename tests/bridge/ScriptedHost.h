// A scripted host app behind either back end, so one table of host calls runs against both:
// answers and exceptions by method name, and the calls the host object recorded (signature
// and call text).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/InProcessHost.h"

namespace Tamsel::Testing {

struct HostCall {
    std::string signature;
    std::string text;
    bool operator==(const HostCall&) const = default;
};

class ScriptedHost {
public:
    virtual ~ScriptedHost() = default;
    virtual std::shared_ptr<Java::HostBridge> bridge() = 0;
    virtual void Answer(const std::string& method, const Java::JavaValue& value) = 0;
    virtual void Fail(const std::string& method, const std::string& exceptionClass, const std::string& message) = 0;
    virtual std::vector<HostCall> Calls() = 0;
    // Forgets the calls, answers and failures.
    virtual void Clear() = 0;
};

// The in-process host with scripted objects for the host's two classes.
class InProcessScriptedHost final : public ScriptedHost {
public:
    InProcessScriptedHost() {
        host_->RegisterClass("com.tamsel.app.unity.UnityMessageChannel", [this] { return channel_; });
        host_->RegisterClass("com.tamsel.app.unity.EnvConfig", [this] { return env_; });
    }
    std::shared_ptr<Java::HostBridge> bridge() override { return host_; }
    void Answer(const std::string& method, const Java::JavaValue& value) override {
        channel_->Answer(method, value);
        env_->Answer(method, value);
    }
    void Fail(const std::string& method, const std::string& exceptionClass, const std::string& message) override {
        channel_->Throw(method, exceptionClass, message);
        env_->Throw(method, exceptionClass, message);
    }
    std::vector<HostCall> Calls() override {
        std::vector<HostCall> calls;
        for (const auto* object : {channel_.get(), env_.get()}) {
            for (const auto& c : object->Calls()) calls.push_back({c.signature, c.text});
        }
        return calls;
    }
    void Clear() override {
        channel_ = std::make_shared<Java::ScriptedObject>("com.tamsel.app.unity.UnityMessageChannel");
        env_ = std::make_shared<Java::ScriptedObject>("com.tamsel.app.unity.EnvConfig");
    }
    std::shared_ptr<Java::ScriptedObject> channel() { return channel_; }

private:
    std::shared_ptr<Java::InProcessHost> host_ = std::make_shared<Java::InProcessHost>();
    std::shared_ptr<Java::ScriptedObject> channel_ =
        std::make_shared<Java::ScriptedObject>("com.tamsel.app.unity.UnityMessageChannel");
    std::shared_ptr<Java::ScriptedObject> env_ =
        std::make_shared<Java::ScriptedObject>("com.tamsel.app.unity.EnvConfig");
};

}  // namespace Tamsel::Testing
