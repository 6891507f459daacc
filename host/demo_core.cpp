// Demo of the foundation: a component with a routine, the per-frame hook and the
// exception boundary, as the host sees them through its log callback.
#include <memory>
#include <stdexcept>

#include "core/log/UnityLogHelper.h"
#include "core/singleton/CoroutineHelper.h"
#include "host/DemoStep.h"
#include "platform/engine/Engine.h"

namespace {

using Tamsel::Common::CoroutineHelper;
using Tamsel::Common::UnityLogHelper;
namespace Engine = Tamsel::Engine;

class Heartbeat : public Engine::Component {
protected:
    void Start() override { StartCoroutine(Beat()); }
    void Update() override {
        // One failing frame shows the exception boundary: the loop goes on.
        if (Engine::Time::frameCount() != 45) return;
        UnityLogHelper::Info("Heartbeat",
                             "the next failure is made on purpose: it shows the exception boundary, "
                             "and the loop goes on");
        throw std::runtime_error("demo failure in Heartbeat.Update");
    }

private:
    Engine::Routine Beat() {
        for (int beat = 1;; ++beat) {
            co_await Engine::WaitForSeconds(1.0f);
            UnityLogHelper::Info("Heartbeat", "beat " + std::to_string(beat) + " at game time " +
                                                  std::to_string(Engine::Time::time()));
        }
    }
};

int g_frames = 0;

const Tamsel::Host::DemoStep kFoundation{"foundation", 10, [](Tamsel::Host::DemoContext& ctx) {
    auto object = Engine::GameObject::Create("Heartbeat");
    object->AddComponent<Heartbeat>();
    CoroutineHelper::Instance()->AddOnUpdate(Tamsel::Common::Action([] {
        if (++g_frames % 30 == 0) UnityLogHelper::Debug("Frames", std::to_string(g_frames) + " frames");
    }));
    UnityLogHelper::Warn("the demo warns once");
    ctx.out << "set up: Heartbeat component, per-frame counter on " << CoroutineHelper::Instance()->objectName()
            << "\n";
}};

}  // namespace
