// The engine: scenes, the frame loop with its phases, destroys, routines and the exception
// boundary. One engine is current at a time (tests make a fresh one per case). Engines nest
// last-in first-out: a new engine is current until it ends, then the one before it again;
// ending an engine while a newer one lives stops the process with a message on stderr.
//
// A frame, in order: pending destroys; time; Start of components born before this frame;
// fixed steps; early hooks (input, web pump, async completions); Update; routines; the
// animation step; LateUpdate; the camera blend step; the render step; end-of-frame routines
// and hooks; end-of-frame destroys.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace Tamsel::Engine {

// Where a frame hook runs: EarlyUpdate before Update; Animation after Update and the routines
// (animators pose their objects); CameraBlend after LateUpdate (virtual cameras move the
// camera); Render after that (cameras draw); EndOfFrame last.
enum class FramePhase { EarlyUpdate, Animation, CameraBlend, Render, EndOfFrame };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // --- frame loop
    // One frame of deltaSeconds; real time advances by realDeltaSeconds (default: the same).
    void Step(float deltaSeconds);
    void Step(float deltaSeconds, float realDeltaSeconds);
    void StepFrames(int frames, float deltaSeconds);
    // Runs frames paced by the real clock at the target frame rate until `seconds` of real
    // time have passed or Quit was asked; returns the number of frames run.
    int Run(double seconds);
    int targetFrameRate() const { return targetFrameRate_; }
    void set_targetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool inFrame() const { return inFrame_; }

    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // Per-frame callbacks of the platform layers (not components); returns an id.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    // --- scenes
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Loads a registered scene; empty (with an error line) when no such scene is registered.
    std::shared_ptr<Scene> LoadScene(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<Scene> LoadScene(const std::string& name, LoadSceneMode mode, const SceneBuilder& builder);
    // Destroys the scene's objects; false when it is not loaded or is the last loaded scene.
    bool UnloadScene(const std::shared_ptr<Scene>& scene);
    std::shared_ptr<Scene> activeScene();
    // Makes a loaded scene of this engine the active one; false, with an error line saying
    // why, for none, an unloaded scene or the kept-objects scene.
    bool SetActiveScene(const std::shared_ptr<Scene>& scene);
    // The loaded scenes in load order (not the kept-objects scene).
    std::vector<std::shared_ptr<Scene>> loadedScenes() const;
    std::shared_ptr<Scene> FindScene(const std::string& name) const;
    // Keeps a root object across scene loads (a child keeps its root); a destroyed object is
    // refused with an error line.
    void DontDestroyOnLoad(GameObject& object);
    std::shared_ptr<Scene> keptObjectsScene() const { return kept_; }

    // The first component of type T (or derived) on an active object, across loaded scenes.
    template <class T>
    std::shared_ptr<T> FindObjectOfType() const {
        std::shared_ptr<T> found;
        ForEachObject([&](GameObject& go) {
            if (!found && go.activeInHierarchy()) found = go.GetComponent<T>();
            return !found;
        });
        return found;
    }
    // Every live object, in scene order, depth first; the walk stops when fn returns false.
    void ForEachObject(const std::function<bool(GameObject&)>& fn) const;

    // --- destroy
    // At the end of the current frame (or of the next one, outside a frame).
    void Destroy(const std::shared_ptr<GameObject>& object);
    void Destroy(const std::shared_ptr<Component>& component);
    void DestroyImmediate(const std::shared_ptr<GameObject>& object);
    void DestroyImmediate(const std::shared_ptr<Component>& component);

    // --- routines
    RoutineHandle StartRoutine(const std::shared_ptr<Component>& owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(const Component* owner);
    int runningRoutineCount() const;

    // --- exception boundary: runs fn; an escaping exception is logged as an exception with
    // `where` in its stack text, and the caller goes on.
    void Guard(std::string_view where, const std::function<void()>& fn);

    // Internal to the kernel.
    std::shared_ptr<Scene> sceneForNewObjects();
    void OnActiveChanged(GameObject& object, bool wasActive);
    void ComponentAttached(const std::shared_ptr<Component>& component);
    void SetComponentEnabled(Component& component, bool enabled);

private:
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };

    void CollectComponents(std::vector<std::shared_ptr<Component>>& out) const;
    void CallStep(const std::shared_ptr<Component>& c, void (Component::*step)(), const char* name);
    void EnsureStarted(const std::shared_ptr<Component>& c);
    void RunRoutines(WaitPhase phase);
    void ResumeRoutine(const std::shared_ptr<RoutineState>& state);
    void FinishRoutine(RoutineState& state);
    void RunHooks(FramePhase phase);
    void FlushDestroys();
    void DestroyTree(const std::shared_ptr<GameObject>& object);
    void DestroyComponentNow(const std::shared_ptr<Component>& component, bool detach);
    static bool ShouldBeEnabled(const Component& c);
    void RunAwake(Component& c);
    void RunOnEnable(Component& c);
    void RunOnDisable(Component& c);
    void RunOnDestroy(Component& c);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void Detach(GameObject& object);
    void AdvanceTime(float deltaSeconds, float realDeltaSeconds);

    TimeState time_;
    int targetFrameRate_ = 30;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    int nextSceneHandle_ = 1;
    std::vector<std::shared_ptr<Scene>> scenes_;
    std::shared_ptr<Scene> kept_;
    std::weak_ptr<Scene> active_;
    std::shared_ptr<Scene> building_;
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::vector<std::weak_ptr<GameObject>> pendingObjects_;
    std::vector<std::weak_ptr<Component>> pendingComponents_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Hook> hooks_;
    std::vector<std::shared_ptr<Component>> frameComponents_;
    int nextHookId_ = 1;
    Engine* previous_ = nullptr;
};

// The stack text of a failing component step: the step, the component's type and its object.
std::string DescribeStep(const Component& component, std::string_view step);

// Shorthands on the current engine.
void Destroy(const std::shared_ptr<GameObject>& object);
void Destroy(const std::shared_ptr<Component>& component);
void DestroyImmediate(const std::shared_ptr<GameObject>& object);
void DestroyImmediate(const std::shared_ptr<Component>& component);
void DontDestroyOnLoad(GameObject& object);
template <class T>
std::shared_ptr<T> FindObjectOfType() {
    return Engine::Current().FindObjectOfType<T>();
}

}  // namespace Tamsel::Engine
