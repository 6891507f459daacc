// Demo of the event centre and the timers: a repeating timer broadcasts a tick; a pre
// listener and a normal listener receive it, and the normal one answers with a reply payload
// that an object listener reads back. A one-shot timer on the module list ends the exchange.
#include <memory>
#include <string>

#include "core/events/EventCenter.h"
#include "core/events/EventMsgObject.h"
#include "core/log/UnityLogHelper.h"
#include "core/timer/ModuleContext.h"
#include "core/timer/Timer.h"
#include "core/timer/TimerV2.h"
#include "host/DemoStep.h"
#include "platform/engine/Engine.h"

namespace {

using namespace Tamsel::Common;
namespace Engine = Tamsel::Engine;

constexpr int kTickEvent = 99902900;
constexpr int kReplyEvent = 99902901;
using Reply = EventMsgObject<int, std::string>;

class TickListener {
public:
    void Listen() {
        EventCenter::AddPreListener(kTickEvent, Delegate<int>(this, &TickListener::OnPreTick, "OnPreTick"));
        EventCenter::AddListener(kTickEvent, Delegate<int>(this, &TickListener::OnTick, "OnTick"));
        EventCenter::AddListener(kReplyEvent, Delegate<ObjectRef>(this, &TickListener::OnReply, "OnReply"));
    }
    void Leave() { EventCenter::RemoveAllListeners(GetHashCode(*this)); }

private:
    void OnPreTick(int tick) { UnityLogHelper::Info("EventDemo", "pre listener sees tick " + std::to_string(tick)); }
    void OnTick(int tick) {
        auto reply = std::make_shared<Reply>();
        reply->eventId = kReplyEvent;
        reply->t = tick;
        reply->t1 = "pong " + std::to_string(tick);
        EventCenter::Broadcast(kReplyEvent, reply);
    }
    void OnReply(ObjectRef payload) {
        if (auto reply = payload.As<Reply>()) {
            UnityLogHelper::Info("EventDemo", "reply " + reply->t1 + " as " + payload.type()->name() + " at game time " +
                                                  std::to_string(Engine::Time::time()));
        }
    }
};

// Ticks the module list once every frame, as the application's first-scene component does.
class ModuleTicker : public Engine::Component {
protected:
    void Update() override {
        if (ModuleContext::currentModule) ModuleContext::currentModule->Update();
    }
};

const Tamsel::Host::DemoStep kEvents{"events and timers", 20, [](Tamsel::Host::DemoContext& ctx) {
    static TickListener listener;
    listener.Listen();

    auto module = std::make_shared<LogicModule>();
    module->Init();
    ModuleContext::currentModule = module;
    Engine::GameObject::Create("ModuleTicker")->AddComponent<ModuleTicker>();

    static int tick = 0;
    TimerV2::Create(0.5f, Action([] { EventCenter::Broadcast(kTickEvent, ++tick); }), 4, 0.5f)->Start();
    static Timer farewell(2.4f, Action([] {
        UnityLogHelper::Info("EventDemo", "one-shot timer after 2.4 s: the listener leaves");
        listener.Leave();
        EventCenter::Broadcast(kTickEvent, 99);  // nobody hears this one
    }));
    ctx.out << "set up: TimerV2 (delay 0.5 s, 4 runs, every 0.5 s) broadcasting event " << kTickEvent
            << ", a one-shot Timer at 2.4 s\n";
}};

}  // namespace
