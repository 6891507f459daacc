// The component of the first scene that starts the module and forwards the engine's
// notifications to the scripts. When created it sets the process-wide settings and makes the
// per-frame scheduler current; when it first runs it starts the start-up sequence. Every
// frame it ticks the scheduler and then calls OnUpdate; the fixed step, late frame, pause,
// focus and quit go to the other five delegates, which the scripts set. A second AppManager
// destroys its own object at once and sets nothing up.
#pragma once

#include <memory>

#include "bridge/GameEventDefine.h"
#include "bridge/TamselCallInfo.h"
#include "core/singleton/MonoSingleton.h"
#include "core/timer/LogicModule.h"
#include "platform/delegate/MulticastDelegate.h"
#include "platform/engine/Routine.h"
#include "shell/startup/AppManagerSeams.h"
#include "shell/startup/EngineSettingStubs.h"

namespace Tamsel {

class AppManager : public Common::MonoSingleton<AppManager> {
public:
    // The event raised at the end of start-up.
    static constexpr int kOnEnterGameEventId = GameEventDefine::OnEnterGame;
    // The host action sent at the end of start-up: finish the host's current page.
    static constexpr int kFinishCurPageAction = static_cast<int>(TamselCallInfo::ACTION::FINISH_CUR_PAGE);
    static constexpr int kTargetFrameRate = 30;
    // The GPU flush comes at least this many frames apart.
    static constexpr int kMinFlushFrames = 10;

    // The first scene's main camera; assigned on the scene object before it is created.
    std::shared_ptr<CameraStub> mainCam;
    std::shared_ptr<Common::LogicModule> gameModule;
    Common::MulticastDelegate<bool> OnAppPause;
    Common::MulticastDelegate<bool> OnAppFocus;
    Common::MulticastDelegate<> OnAppQuit;
    Common::MulticastDelegate<> OnFixedUpdate;
    Common::MulticastDelegate<> OnUpdate;
    Common::MulticastDelegate<> OnLateUpdate;
    // The GPU flush's frame counter; a restarted flush goes on counting from here.
    int frameCount = 0;
    Engine::RoutineHandle Cor_FixPowerVRGPU;

    // Stops the running GPU flush, if any, and starts one that flushes every
    // max(frameCount2Clear, 10) frames.
    void StartFix_PowerVRGPU(int frameCount2Clear);
    void StopFix_PowerVRGPU();

    // The end-of-start-up handler: asks the host to finish its current page, sends it the
    // build summary and raises OnEnterGame.
    void OnHotUpdateOver();

    static AppManagerSeams& Seams();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    Engine::Routine FixPowerVRGPU(int frameCount2Clear);
};

}  // namespace Tamsel
