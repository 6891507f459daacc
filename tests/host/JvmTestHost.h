// The JNI back end against the Java test host, for the suites that test through a real JVM:
// the JVM started once per test program (with JNI checks, which make a JNI call with an
// exception pending fatal), and the test host's controls (com.tamsel.testhost.HostScript).
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/jni/JniBridge.h"

namespace Tamsel::Testing {

inline std::shared_ptr<Java::JniBridge> TestJvm() {
    static const auto jvm = Java::JniBridge::Start({{Java::JniBridge::TestHostJar()}, {"-Xcheck:jni"}});
    return jvm;
}

// One recorded host call: "onUnityLog(ILjava/lang/String;Ljava/lang/String;)V" and
// "onUnityLog(int 3, String \"tag\", String \"text\")".
struct JvmCall {
    std::string signature;
    std::string text;
    bool operator==(const JvmCall&) const = default;
};

class JvmHostScript {
public:
    JvmHostScript() : script_(TestJvm()->Create("com.tamsel.testhost.HostScript")) { Clear(); }

    void Answer(const std::string& method, const Java::JavaValue& value) {
        switch (value.type()) {
            case Java::JavaType::String: script_->CallVoid("answer", method, value.AsString()); break;
            case Java::JavaType::Int: script_->CallVoid("answerInt", method, value.AsInt()); break;
            case Java::JavaType::Boolean: script_->CallVoid("answerBoolean", method, value.AsBoolean()); break;
            case Java::JavaType::Float: script_->CallVoid("answerFloat", method, value.AsFloat()); break;
            default: break;
        }
    }
    void Fail(const std::string& method, const std::string& exceptionClass, const std::string& message) {
        script_->CallVoid("fail", method, exceptionClass, message);
    }
    void FailConstruction(const std::string& className, bool fail) {
        script_->CallVoid("failConstruction", className, fail);
    }
    bool HasListener() { return script_->CallBoolean("hasListener"); }
    void Clear() { script_->CallVoid("clear"); }

    std::vector<JvmCall> Calls() {
        std::vector<JvmCall> calls;
        std::istringstream lines(script_->CallString("calls").value_or(""));
        for (std::string line; std::getline(lines, line);) {
            const size_t tab = line.find('\t');
            calls.push_back({line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
        }
        return calls;
    }

private:
    std::shared_ptr<Java::HostObject> script_;
};

}  // namespace Tamsel::Testing
