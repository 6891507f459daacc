// Demo of the animator, motion capture and animation orders. With tamsel-host --capture FILE,
// a demo avatar (the rig over body and face, the role controller) stands beside the figure of
// the models step; the capture controller asks the host to start detecting, and the host calls
// the module back with one line of FILE per frame from a thread of its own; the avatar rig
// applies the newest frame after each animation step. Every tenth frame of the capture goes
// into a contact sheet (capture-sheet.png beside the rendered frame), and capture stops after
// the last line.
// Without a file, and always, a skeleton-only role plays an order queue (the wave, then
// sitting down) and prints each completion.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "avatar/capture/AIDetect.h"
#include "avatar/capture/CaptureMotion.h"
#include "avatar/rig/RoleBoneData.h"
#include "avatar/rigdemo/DemoAvatar.h"
#include "host/DemoStep.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/image/Image.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/model/DemoClips.h"
#include "platform/model/DemoModels.h"
#include "platform/model/ModelAsset.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"
#include "room/orders/RoleAnimationCtrl_bak.h"

namespace {

namespace Engine = Tamsel::Engine;
namespace Model = Tamsel::Model;
using Tamsel::AIDetect;
using Tamsel::AIDetectType;

constexpr int kSheetEvery = 10;
constexpr int kSheetScale = 3;
constexpr int kSheetColumns = 6;

// Each demo model is made and read once.
std::shared_ptr<Model::ModelAsset> DemoModel(const std::string& fileName) {
    static std::map<std::string, std::shared_ptr<Model::ModelAsset>> read;
    if (auto it = read.find(fileName); it != read.end()) return it->second;
    static const std::vector<Model::DemoModelFile> files = Model::MakeDemoModels();
    for (const auto& file : files) {
        if (file.fileName != fileName) continue;
        std::string error;
        return read[fileName] =
                   Model::ModelAsset::LoadGlb(std::filesystem::path(fileName).stem().string(), file.bytes, error);
    }
    return nullptr;
}

// Bound once; every demo role shares it.
std::shared_ptr<Engine::AnimatorController> RoleController(std::ostream& out) {
    static std::shared_ptr<Engine::AnimatorController> bound;
    if (bound) return bound;
    auto clips = DemoModel("RoleAnims.glb");
    Engine::AnimatorControllerDesc desc;
    std::string error;
    std::shared_ptr<Engine::AnimatorController> controller;
    if (clips && Engine::AnimatorControllerDesc::Parse(Model::DemoControllerJson(), desc, error)) {
        controller = Engine::AnimatorController::Bind(
            desc, [clips](const std::string&) { return std::shared_ptr<const Model::ModelAsset>(clips); }, error);
    }
    if (!controller) out << "capture: the role controller does not bind: " << error << "\n";
    return bound = controller;
}

// The host app's detector: calls the module back with one line per main-loop frame.
struct Feeder {
    std::mutex mutex;
    std::condition_variable wake;
    int ticks = 0;
    bool quit = false;
    std::atomic<bool> finished{false};
    std::thread thread;

    void Start(std::vector<std::string> lines, std::function<void(const std::string&, const std::string&)> call) {
        thread = std::thread([this, lines = std::move(lines), call = std::move(call)] {
            for (const auto& line : lines) {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return ticks > 0 || quit; });
                if (quit) break;
                --ticks;
                lock.unlock();
                call("detectResult", line);
            }
            finished = true;
        });
    }
    void Tick() {
        {
            std::lock_guard lock(mutex);
            ++ticks;
        }
        wake.notify_one();
    }
    void Stop() {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_one();
        if (thread.joinable()) thread.join();
    }
};

// Every tenth frame of the screen, shrunk, for the contact sheet.
struct Sheet {
    std::vector<Tamsel::Image::Image> tiles;

    void Take() {
        if (!Tamsel::Render::RenderDevice::Instance().Ready() || !Tamsel::Render::Screen::target()) return;
        const auto frame = Tamsel::Render::Screen::target()->ReadPixels();
        if (frame.empty()) return;
        Tamsel::Image::Image tile;
        tile.width = frame.width / kSheetScale;
        tile.height = frame.height / kSheetScale;
        tile.rgba.resize(static_cast<size_t>(tile.width) * tile.height * 4);
        for (int y = 0; y < tile.height; ++y) {
            for (int x = 0; x < tile.width; ++x) {
                std::copy_n(frame.PixelAt(x * kSheetScale, y * kSheetScale), 4, tile.PixelAt(x, y));
            }
        }
        tiles.push_back(std::move(tile));
    }
    // The tiles left to right, top row first.
    bool Write(const std::string& path, std::string& error) const {
        if (tiles.empty()) {
            error = "no frames were rendered";
            return false;
        }
        const int columns = std::min<int>(kSheetColumns, static_cast<int>(tiles.size()));
        const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
        Tamsel::Image::Image sheet;
        sheet.width = tiles[0].width * columns;
        sheet.height = tiles[0].height * rows;
        sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
        for (size_t i = 0; i < tiles.size(); ++i) {
            const int column = static_cast<int>(i) % columns;
            const int row = rows - 1 - static_cast<int>(i) / columns;  // rows count from the bottom
            for (int y = 0; y < tiles[i].height; ++y) {
                std::copy_n(tiles[i].PixelAt(0, y), tiles[i].width * 4,
                            sheet.PixelAt(column * tiles[i].width, row * tiles[i].height + y));
            }
        }
        std::string png;
        if (!Tamsel::Image::EncodePng(sheet, png, error)) return false;
        std::ofstream file(path, std::ios::binary);
        file << png;
        if (!file) error = "cannot write " + path;
        return static_cast<bool>(file);
    }
};

void StartCaptureDemo(Tamsel::Host::DemoContext& ctx) {
    std::ostream& out = ctx.out;
    if (ctx.captureFile.empty()) {
        out << "capture: no capture file (tamsel-host --capture FILE)\n";
        return;
    }
    if (!ctx.callListener) {
        out << "capture: the demo's capture runs with the in-process host only\n";
        return;
    }
    std::ifstream file(ctx.captureFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.empty()) {
        out << "capture: no frames in " << ctx.captureFile << "\n";
        return;
    }
    auto controller = RoleController(out);
    if (!controller) return;

    // The capture role is a demo avatar: its rig applies the newest frame after each
    // animation step, to the face object's animator and the face.
    Tamsel::RigDemo::DemoAvatar role = Tamsel::RigDemo::MakeAvatar("CaptureRole");
    if (!role.rig || !role.rig->skeleton) {
        out << "capture: the capture role's rig does not build\n";
        return;
    }
    role.root->transform().set_position({1.1f, 0, 0});
    // The camera steps back and aside so that the frame holds both figures.
    if (auto camera = Tamsel::Render::Camera::main()) {
        if (auto object = camera->gameObject()) object->transform().set_position({0.55f, 1.2f, 6.0f});
    }
    role.face->AddComponent<Engine::Animator>()->set_runtimeAnimatorController(controller);
    std::shared_ptr<Tamsel::RoleBoneData> rig = role.rig;
    const auto& indexes = rig->captureFace.faceBSIdxs;
    out << "capture: " << lines.size() << " frames from " << ctx.captureFile << "; the face lacks "
        << std::count(indexes.begin(), indexes.end(), -1) << " of the " << Tamsel::kFaceMotionCount
        << " face motions\n";

    if (!AIDetect::Instance().SetRoleData(rig).StartCapture(AIDetectType::FaceAndBody)) return;
    auto feeder = std::make_shared<Feeder>();
    auto sheet = std::make_shared<Sheet>();
    feeder->Start(std::move(lines), ctx.callListener);
    auto& engine = Engine::Engine::Current();
    auto frames = std::make_shared<int>(0);
    const int tick = engine.AddFrameHook(Engine::FramePhase::EarlyUpdate, [feeder, rig] {
        if (!AIDetect::Instance().isCapture()) return;
        if (feeder->finished && rig->driverInfo) {
            AIDetect::Instance().StopCapture();
            return;
        }
        feeder->Tick();
    });
    const int take = engine.AddFrameHook(Engine::FramePhase::EndOfFrame, [sheet, frames, rig] {
        if (!rig->driverInfo) return;
        if ((*frames)++ % kSheetEvery == 0) sheet->Take();
    });
    const std::string path = (std::filesystem::path(ctx.renderPng).parent_path() / "capture-sheet.png").string();
    ctx.atEnd.push_back([&out, &engine, feeder, sheet, frames, tick, take, path, rig] {
        engine.RemoveFrameHook(tick);
        engine.RemoveFrameHook(take);
        feeder->Stop();
        if (AIDetect::Instance().isCapture()) AIDetect::Instance().StopCapture();
        std::string error;
        if (sheet->Write(path, error)) {
            out << "capture: " << *frames << " frames applied; contact sheet of " << sheet->tiles.size()
                << " frames written to " << path << "\n";
        } else {
            out << "capture: " << *frames << " frames applied; no contact sheet: " << error << "\n";
        }
    });
}

// The order queue: the wave, sitting down on a low chair, then the seated idle.
struct OrderRole final : Tamsel::RoleAnimationTarget {
    std::shared_ptr<Engine::Animator> animator;
    bool HasMemberRecord() const override { return true; }
    std::shared_ptr<Engine::Animator> GetAnimator() const override { return animator; }
};

class OrderStepper final : public Engine::Component {
public:
    std::shared_ptr<OrderRole> role = std::make_shared<OrderRole>();
    std::unique_ptr<Tamsel::RoleAnimationCtrl_bak> player = std::make_unique<Tamsel::RoleAnimationCtrl_bak>(*role);

protected:
    void LateUpdate() override { player->Step(Engine::Time::deltaTime()); }
};

void StartOrdersDemo(Tamsel::Host::DemoContext& ctx) {
    std::ostream& out = ctx.out;
    auto clips = DemoModel("RoleAnims.glb");
    auto controller = RoleController(out);
    if (!clips || !controller) return;
    auto role = clips->Instantiate();
    role->set_name("OrderRole");
    role->transform().set_position({0, -100, 0});  // out of the camera's sight
    auto stepper = role->AddComponent<OrderStepper>();
    stepper->role->animator = role->AddComponent<Engine::Animator>();
    stepper->role->animator->set_runtimeAnimatorController(controller);
    using Player = Tamsel::RoleAnimationCtrl_bak;
    using Order = Player::AniOrder;
    Player& player = *stepper->player;
    auto report = [&out, &player, animator = std::weak_ptr(stepper->role->animator)](const std::string& name) {
        return [&out, &player, animator, name] {
            auto a = animator.lock();
            const auto state = a ? a->GetCurrentAnimatorStateInfo(0) : Engine::AnimatorStateInfo{};
            out << "orders: " << name << " complete at frame " << Engine::Time::frameCount() << ", layer 0 in "
                << (state.IsName(player.curTargetAniName()) ? player.curTargetAniName() : "another state")
                << " at normalized time " << state.normalizedTime << "\n";
        };
    };
    player
        .AddOrder(std::make_shared<Order>("Hello", "", Player::CompleteTimeMode::NormalizedTime, 0.9f, report("Hello")))
        .AddOrder(std::make_shared<Order>("Sit_Down", "SitDown", Player::CompleteTimeMode::NormalizedTime, 1.0f,
                                          report("Sit_Down")))
        .AddOrder(std::make_shared<Order>("Basic_Sit_Idle001", "SitIdle", Player::CompleteTimeMode::FixedTime, 1.0f,
                                          report("Basic_Sit_Idle001")));
    out << "orders: queued Hello, Sit_Down and Basic_Sit_Idle001\n";
}

const Tamsel::Host::DemoStep kCapture{"animation and capture", 77, [](Tamsel::Host::DemoContext& ctx) {
                                          StartOrdersDemo(ctx);
                                          StartCaptureDemo(ctx);
                                      }};

}  // namespace
