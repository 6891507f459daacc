// Demo of the reference room (tamsel-host --room): once the start-up has completed, the host
// loads the reference room scene of the demo content on top of the current scene; its root
// creates the room's managers on the scene's first frame. The host then plays a short
// script of room requests to the local room server, one a frame (initial list, a robot
// entering, a seat change, a talk, a gift), and prints the server's member table and the seat
// buttons after each. --seed N fixes the engine's random source, so the run repeats.
#include <chrono>
#include <functional>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/content/ResManager.h"
#include "core/events/EventCenter.h"
#include "host/DemoStep.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Renderer.h"
#include "platform/render/TextLabel.h"
#include "room/data/AudioRoomNetDataMgr_bak.h"
#include "room/logic/RoomManagers_bak.h"
#include "room/seats/ChairCfg.h"
#include "room/seatsui/AudioRoomScene3dMgr_bak.h"
#include "room/seatsui/ChairBtn_bak.h"
#include "shell/hotupdate/HotUpdateMgr.h"
#include "shell/scenes/SceneMgr.h"

namespace {

using namespace Tamsel;
using HotScripts::AudioRoom::NetEventDefine;
using HotScripts::AudioRoom::RoleActState;
using HotScripts::AudioRoom::RoleData;
using HotScripts::AudioRoom::RoleSpeechState;
using HotScripts::AudioRoom_Bak::AudioRoomScene3dMgr_bak;
using LocalServer = HotScripts::AudioRoom::AudioRoomNetDataMgr_bak;

constexpr const char* kRoomScene = "Assets/Scenes/AudioRoom_Bak.scene";
constexpr const char* kModels = "Assets/Arts/AudioRoom/Models/";

const char* ActName(RoleActState state) {
    static const char* const kNames[] = {"MOVING",          "HELLO",      "SITDOWNING",        "SITDOWN_IDLE",
                                         "STANDING",        "STAND_IDLE", "SendingGift_Start", "SendingGift_Looping",
                                         "SendingGift_End", "ReceiveGift"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < 10 ? kNames[i] : "?";
}

const char* SpeechName(RoleSpeechState state) {
    static const char* const kNames[] = {"CANNOT_SPEECH", "SPEECHING", "SPEECH_OVER", "FORBIDDEN_SPEECH"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < 4 ? kNames[i] : "?";
}

// One member a line: id, name, seat, former seat, act and speech states, and the gifts it
// sent, has still to play and received.
void PrintMembers(std::ostream& out, const std::string& after, const LocalServer& server) {
    out << "room: members after " << after << ": " << server.RoleInfos().size() << " in the room, "
        << server.TobeRemoved().size() << " leaving\n";
    out << "room:   id  name         chair  last  act                  speech         sent  pending  received\n";
    auto row = [&out](const RoleData& m, const char* mark) {
        std::ostringstream line;
        line << "room: " << mark << std::setw(3) << m.id << "  " << m.name;
        // Names are UTF-8: pad by the cells a terminal gives them (two for the three-byte
        // letters of the CJK ranges, one for the others).
        size_t cells = 0;
        for (unsigned char c : m.name) cells += (c & 0xC0) == 0x80 ? 0 : c >= 0xE0 ? 2 : 1;
        line << std::string(cells < 11 ? 11 - cells : 1, ' ') << std::setw(6) << m.chairId << std::setw(6)
             << m.lastChairId << "  " << std::left << std::setw(21) << ActName(m.actState) << std::setw(15)
             << SpeechName(m.speechState) << std::right << std::setw(4) << m.sendOutGifts.size() << std::setw(9)
             << m.notHandledGift.size() << std::setw(10) << m.receivedGifts.size();
        out << line.str() << "\n";
    };
    for (const auto& m : server.RoleInfos()) row(*m, " ");
    for (const auto& m : server.TobeRemoved()) row(*m, "-");
}

// The seat buttons with their states: one line a button, its seat, label and state (Idle,
// Occupied, Occupying) and the icon's texture address ("-" where the button lacks the part).
const char* ChairStateName(ChairBtn_bak::ChairState state) {
    switch (state) {
        case ChairBtn_bak::ChairState::Idle: return "Idle";
        case ChairBtn_bak::ChairState::Occupied: return "Occupied";
        case ChairBtn_bak::ChairState::Occupying: return "Occupying";
    }
    return "?";
}

void PrintSeatButtons(std::ostream& out) {
    auto seats = ::BaseGameManager_bak::Instance<AudioRoomScene3dMgr_bak>();
    if (!seats) {
        out << "room: seat buttons: no seat manager\n";
        return;
    }
    out << "room: seat buttons: " << seats->chairBtns.size() << "\n";
    for (const auto& button : seats->chairBtns) {
        if (!button || !button->chairInfo) continue;
        std::string icon = "-";
        if (button->hudIcon && button->hudIcon->material() && button->hudIcon->material()->mainTexture()) {
            icon = button->hudIcon->material()->mainTexture()->name();
        }
        out << "room:   seat " << button->chairInfo->idx << " label "
            << (button->nameText ? button->nameText->text : std::string("-")) << " " << ChairStateName(button->State())
            << " icon " << icon << "\n";
    }
}

struct RoomRun {
    std::ostream* out = nullptr;
    enum class Phase {
        WaitingForStartUp,
        Loading,
        WaitingForRoot,
        PlacingModels,
        Playing,
        Done
    } phase = Phase::WaitingForStartUp;
    std::shared_ptr<Engine::Scene> scene;
    int modelsPending = -1;            // the walls' and chairs' models still loading; -1 before
    std::shared_ptr<ChairCfg> layout;  // the scene's seat layout, for the local server
    std::shared_ptr<LocalServer> server;
    std::vector<std::pair<std::string, std::function<void()>>> script;
    size_t next = 0;
};

std::unique_ptr<RoomRun> run;

// The seats of the scene's layout, for the local server until the seat manager hands it over.
// The seat layout the seat manager copied out of the scene.
std::shared_ptr<ChairCfg> SceneLayout() {
    auto seats = ::BaseGameManager_bak::Instance<AudioRoomScene3dMgr_bak>();
    return seats && seats->sceneCfg && !seats->sceneCfg->ChairInfos().empty() ? seats->sceneCfg : nullptr;
}

void SetLayer(Engine::GameObject& object, int layer) {
    object.set_layer(layer);
    for (const auto& child : object.transform().children()) SetLayer(*child, layer);
}

// The scene carries the colliders of its walls and chairs on "Environment"; their models go
// under those objects, on the same layer (the camera's occluder hider works on it).
void PlaceRoomModels(RoomRun& r) {
    std::shared_ptr<Engine::GameObject> environment;
    for (const auto& object : r.scene->GetRootGameObjects()) {
        if (object->name() == "Environment") environment = object;
    }
    r.modelsPending = 0;
    if (!environment) {
        *r.out << "room: the scene has no Environment\n";
        return;
    }
    auto place = [&r](const std::string& model, std::shared_ptr<Engine::GameObject> parent) {
        if (!parent) return;
        ++r.modelsPending;
        Common::ResManager::Instance().LoadInstanceObjAsync(
            kModels + model,
            [&r, parent](std::shared_ptr<Engine::GameObject> made) {
                --r.modelsPending;
                made->SetParent(parent);
                made->transform().SetLocalPositionAndRotation(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
                SetLayer(*made, parent->layer());
            },
            [&r, model] {
                --r.modelsPending;
                *r.out << "room: the model " << model << " failed to load\n";
            });
    };
    place("Room_Walls.glb", environment->transform().Find("Walls"));
    for (const auto& seat : r.layout->ChairInfos()) {
        char name[32];
        std::snprintf(name, sizeof name, "Chairs/Chair_%02d", seat->idx);
        place(seat->heightType == ChairHeightType::High ? "Chair_High.glb" : "Chair_Low.glb",
              environment->transform().Find(name));
    }
    *r.out << "room: placing " << r.modelsPending << " models under Environment\n";
}

// The scripted requests: the entering robot moves to the first free on-mic seat after its
// own, the first member talks and sends the newcomer a gift.
void MakeScript(RoomRun& r) {
    auto entered = std::make_shared<int>(-1);
    r.script = {
        {"init", [&r] { r.server->ReqInitRoomInfos(); }},
        {"enter",
         [&r, entered] {
             const size_t before = r.server->RoleInfos().size();
             r.server->ReqEnterRoom();
             if (r.server->RoleInfos().size() > before) *entered = r.server->RoleInfos().back()->id;
         }},
        {"seat change",
         [&r, entered] {
             auto member = r.server->GetRoleData(*entered);
             if (!member) return;
             int to = -1;
             for (const auto& seat : r.layout->ChairInfos()) {
                 if (seat->type == ChairType::ON_AUDIO && seat->idx > member->chairId &&
                     r.server->IsChairEmpty(seat->idx)) {
                     to = seat->idx;
                     break;
                 }
             }
             r.server->ReqChangeChairId(member->id, member->chairId, to);
         }},
        {"talk", [&r] { r.server->ReqRoleTalk(0, true); }},
        {"gift", [entered] { Common::EventCenter::Broadcast(NetEventDefine::OnSendGiftNtf, 0, *entered, 7); }},
    };
}

// Once a frame, after the frame's work.
void Step() {
    RoomRun& r = *run;
    std::ostream& out = *r.out;
    switch (r.phase) {
        case RoomRun::Phase::WaitingForStartUp:
        case RoomRun::Phase::Loading:
        case RoomRun::Phase::Done: return;
        case RoomRun::Phase::WaitingForRoot: {
            if (!::BaseGameManager_bak::Instance<AudioRoomScene3dMgr_bak>()) return;
            out << "room: the root has made the managers; target frame rate "
                << Engine::Engine::Current().targetFrameRate() << "\n";
            r.layout = SceneLayout();
            if (!r.layout) {
                out << "room: the scene has no seat layout\n";
                r.phase = RoomRun::Phase::Done;
                return;
            }
            out << "room: seat layout \"" << r.layout->SceneName() << "\": " << r.layout->ChairInfos().size()
                << " seats\n";
            PlaceRoomModels(r);
            r.phase = RoomRun::Phase::PlacingModels;
            return;
        }
        case RoomRun::Phase::PlacingModels: {
            if (r.modelsPending > 0) return;
            out << "room: models placed\n";
            r.server = ::BaseGameManager_bak::Instance<LocalServer>();
            if (!r.server) {
                out << "room: the root made no local room server\n";
                r.phase = RoomRun::Phase::Done;
                return;
            }
            PrintSeatButtons(out);
            MakeScript(r);
            r.phase = RoomRun::Phase::Playing;
            return;
        }
        case RoomRun::Phase::Playing: {
            auto& [name, request] = r.script[r.next++];
            out << "room: request " << name << "\n";
            request();
            PrintMembers(out, name, *r.server);
            if (r.next == r.script.size()) {
                PrintSeatButtons(out);
                out << "room: script done\n";
                r.phase = RoomRun::Phase::Done;
            }
            return;
        }
    }
}

void LoadRoom() {
    RoomRun& r = *run;
    std::ostream& out = *r.out;
    r.phase = RoomRun::Phase::Loading;
    out << "room: loading " << kRoomScene << "\n";
    SceneMgr::Instance()->LoadAudioScene(kRoomScene, [&out](bool ok, Catalog::SceneInstance loaded) {
        if (!ok) {
            out << "room: the room scene failed to load\n";
            run->phase = RoomRun::Phase::Done;
            return;
        }
        out << "room: scene loaded\n";
        run->scene = loaded.Scene;
        run->phase = RoomRun::Phase::WaitingForRoot;
    });
}

const Host::DemoStep kRoom{
    "room", 90, [](Host::DemoContext& ctx) {
        if (!ctx.room) {
            ctx.out << "room: not asked for (tamsel-host --room)\n";
            return;
        }
        const unsigned seed =
            ctx.seed ? *ctx.seed : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        Engine::Random::InitState(seed);
        ctx.out << "room: random seed " << (ctx.seed ? std::to_string(seed) : "from the clock (--seed N fixes it)")
                << "\n";
        run = std::make_unique<RoomRun>();
        run->out = &ctx.out;
        HotUpdateMgr::OnUpdateOver += Common::Action([] { LoadRoom(); }, nullptr, "HostLoadRoom");
        Engine::Engine::Current().AddFrameHook(Engine::FramePhase::EndOfFrame, [] {
            if (run) Step();
        });
        ctx.busy.push_back([] { return run && run->phase != RoomRun::Phase::Done; });
        ctx.atEnd.push_back([&ctx] {
            if (run && run->phase != RoomRun::Phase::Done) {
                ctx.out << "room: did not finish in time\n";
                ctx.exitCode = 1;
            }
        });
    }};

}  // namespace
