// Test helpers: a component that records its lifecycle steps with frame numbers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace Tamsel::Engine::Testing {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& who, const std::string& step) {
        // The stamp comes from the current engine, so an engine must exist whenever a step is
        // recorded. A component "a" that wakes before the first frame gives "a.Awake@0".
        lines.push_back(who + "." + step + "@" + std::to_string(Engine::Current().time().frameCount));
    }
};

class Recorder : public Component {
public:
    // Only a reference to the journal is kept, so the journal has to outlive each recorder that
    // writes to it.
    Recorder(Journal& journal, std::string who) : journal_(journal), who_(std::move(who)) {}
    std::function<void(const char* step)> onStep;  // runs inside the step, after recording

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

private:
    void Record(const char* step) {
        journal_.Add(who_, step);
        // The line is already in the journal here, so steps that the callback sets off are listed
        // after the one that caused them.
        if (onStep) onStep(step);
    }
    Journal& journal_;
    std::string who_;
};

}  // namespace Tamsel::Engine::Testing
