/*
 * Ties the module's life to a scene object. Creation builds the scheduler, and the first start
 * subscribes the end-of-start-up handler and launches the sequence. From then on the engine's
 * hooks drive the scheduler and the delegates. Calls to other parts go through the shared Seams(),
 * where an empty entry is skipped.
 */
#include "shell/startup/AppManager.h"

#include "core/events/EventCenter.h"
#include "core/timer/ModuleContext.h"
#include "platform/engine/Engine.h"

namespace Tamsel {

// One set for the whole process, made on first use, so the entries can be filled before an
// AppManager exists.
AppManagerSeams& AppManager::Seams() {
    static AppManagerSeams seams;
    return seams;
}

void AppManager::Awake() {
    MonoSingleton<AppManager>::Awake();
    // A second instance has destroyed its own object and sets nothing up.
    if (!IsRegisteredInstance()) return;
    if (Seams().registerJsonExtends) Seams().registerJsonExtends();
    // Published through currentModule only after Init has run.
    gameModule = std::make_shared<Common::LogicModule>();
    gameModule->Init();
    Common::ModuleContext::currentModule = gameModule;
    Engine::Engine::Current().set_targetFrameRate(kTargetFrameRate);
    QualitySettings::skinWeights = SkinWeights::FourBones;
    if (Engine::IsAlive(mainCam)) mainCam->depthTextureMode = DepthTextureMode::None;
}

void AppManager::Start() {
    if (!IsRegisteredInstance()) return;
    if (Engine::IsAlive(mainCam)) {
        if (auto camera = mainCam->gameObject()) Engine::Engine::Current().DontDestroyOnLoad(*camera);
    }
    // The subscribed handler may outlive this object, so it holds only a weak reference and checks
    // that the object is still alive before calling it.
    std::weak_ptr<AppManager> self = std::static_pointer_cast<AppManager>(shared_from_this());
    if (Seams().subscribeUpdateOver) {
        Seams().subscribeUpdateOver([self] {
            if (auto manager = self.lock(); Engine::IsAlive(manager)) manager->OnHotUpdateOver();
        });
    }
    // Started after the handler is subscribed, so a sequence that ends within this call is still
    // noticed.
    if (Seams().startUpdate) Seams().startUpdate();
}

void AppManager::OnHotUpdateOver() {
    if (Seams().openAction) Seams().openAction(kFinishCurPageAction);
    // Without a unityInfo entry the host is sent an empty text.
    if (Seams().sendUnityInfo) Seams().sendUnityInfo(Seams().unityInfo ? Seams().unityInfo() : std::string());
    Common::EventCenter::Broadcast(kOnEnterGameEventId);
}

void AppManager::FixedUpdate() { OnFixedUpdate.Invoke(); }

void AppManager::Update() {
    if (gameModule) gameModule->Update();
    OnUpdate.Invoke();
}

void AppManager::LateUpdate() { OnLateUpdate.Invoke(); }

void AppManager::OnApplicationPause(bool paused) { OnAppPause.Invoke(paused); }

void AppManager::OnApplicationFocus(bool focused) { OnAppFocus.Invoke(focused); }

void AppManager::OnApplicationQuit() {
    OnAppQuit.Invoke();
    // The network manager is told only when it exists; quitting does not make it.
    if (Seams().netMgrExists && Seams().netMgrExists() && Seams().netMgrApplicationQuit) {
        Seams().netMgrApplicationQuit();
    }
}

void AppManager::OnDestroy() {
    if (gameModule) gameModule->Destroy();
}

void AppManager::StartFix_PowerVRGPU(int frameCount2Clear) {
    // Two loops must not run at once: both would advance the same frameCount.
    StopFix_PowerVRGPU();
    Cor_FixPowerVRGPU = StartCoroutine(FixPowerVRGPU(frameCount2Clear));
}

void AppManager::StopFix_PowerVRGPU() {
    if (Cor_FixPowerVRGPU.running()) StopCoroutine(Cor_FixPowerVRGPU);
    Cor_FixPowerVRGPU = {};
}

Engine::Routine AppManager::FixPowerVRGPU(int frameCount2Clear) {
    // A request for 5 gives 10 frames, one for 30 gives 30.
    const int frames = frameCount2Clear > kMinFlushFrames ? frameCount2Clear : kMinFlushFrames;
    for (;;) {
        ++frameCount;
        // With frames at 10 and the counter at 0, the eleventh pass flushes. The counter then
        // restarts from 1, so later flushes come 10 passes apart.
        if (frameCount > frames) {
            frameCount = 0;
            co_await Engine::WaitForEndOfFrame();
            GraphicsQueueStub::Flush();
            ++frameCount;  // the flushed frame counts as one
        }
        co_await Engine::NextFrame();
    }
}

}  // namespace Tamsel
