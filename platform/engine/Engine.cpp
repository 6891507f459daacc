/*
 * Drives scenes, objects, components and routines through frames. Step flushes queued destroys,
 * advances the clocks, then walks one view of the components through their steps, with hooks and
 * routines in between. Lifecycle changes go through the RunAwake, RunOnEnable, RunOnDisable and
 * RunOnDestroy functions, whose flags keep the steps paired and in order. Exceptions from
 * component steps, hooks, scene builders and routines are caught and logged, so one failure does
 * not end the frame. Engines nest: the newest is current, and they must end in reverse order of
 * creation.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/engine/Console.h"
#include "platform/engine/RoutineState.h"
#include "platform/engine/SceneLoaded.h"
#include "platform/engine/TypeName.h"

namespace Tamsel::Engine {
namespace {
// The newest running engine, or null when there is none; each engine remembers its predecessor in
// previous_.
Engine* g_current = nullptr;

// The names the kernel gives its own scenes.
constexpr const char* kKeptObjectsSceneName = "Kept objects";
constexpr const char* kFirstSceneName = "First scene";

// Must be called from inside a catch block: the bare throw below rethrows the exception being
// handled, and with none in flight it would end the program.
void LogCurrentException(const std::string& where) {
    // A subscriber of the log notification that fails while the failure is reported must not
    // break the boundary; its own failure cannot be reported without going round again.
    try {
        try {
            throw;
        } catch (const std::exception& e) {
            Console::LogException(std::string(e.what()), where);
        } catch (...) {
            Console::LogException("unknown exception", where);
        }
    } catch (...) {
    }
}

// Why a component cannot run routines now: the first of the conditions that fails.
std::string NotRunningReason(const Component* c) {
    // Tested first because the later lines read the component through the pointer.
    if (!c || !c->IsAlive()) return "the component is missing or destroyed";
    if (!c->enabled()) return "the component on object \"" + c->objectName() + "\" is disabled";
    // The component is alive and enabled here, so its object is the cause; if that object is gone,
    // the name in the message is empty.
    return "object \"" + c->objectName() + "\" is inactive";
}

// The exception boundary of one component step. The description of the step is only built
// when the step fails: this runs for every component every frame.
template <class Fn>
void GuardStep(const Component& c, const char* step, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        LogCurrentException(DescribeStep(c, step));
    }
}
}  // namespace

std::string DescribeStep(const Component& component, std::string_view step) {
    // typeid on a reference to a polymorphic class yields the derived type, so the message names
    // the actual component class. For an object called Gate the text ends in: on object "Gate".
    return "in " + std::string(step) + " of " + QualifiedTypeName(typeid(component)) + " on object \"" +
           component.objectName() + "\"";
}

Engine::Engine() : previous_(g_current) {
    g_current = this;
    // Held apart from scenes_, so a Single load does not touch it and the component and object
    // walks have to add it themselves.
    kept_ = std::make_shared<Scene>(kKeptObjectsSceneName, 0);
}

Engine::~Engine() {
    // The current-engine chain runs from the newest engine to the oldest; ending an engine
    // that a newer one still points at would leave that one pointing at a freed engine.
    if (g_current != this) {
        constexpr const char* kOutOfOrder =
            "tamsel engine: an engine was destroyed while a newer one still runs; engines end in the reverse order "
            "of their creation\n";
        std::fputs(kOutOfOrder, stderr);
        std::abort();
    }
    // Routines first (their frames may hold components), then every object, kept ones last.
    for (auto& r : routines_) {
        // Set before the frame is destroyed: destructors of the routine's locals may ask to stop
        // it, and FinishRoutine then returns at once.
        r->finished = true;
        if (r->handle) r->handle.destroy();
        r->handle = {};
    }
    routines_.clear();
    for (auto& scene : scenes_) {
        for (auto& root : scene->GetRootGameObjects()) DestroyTree(root);
    }
    for (auto& root : kept_->GetRootGameObjects()) DestroyTree(root);
    scenes_.clear();
    // Restored last, so that the OnDisable and OnDestroy steps run above still find this engine
    // through Current().
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- frame loop

void Engine::AdvanceTime(float deltaSeconds, float realDeltaSeconds) {
    if (deltaSeconds < 0) deltaSeconds = 0;
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    time_.frameCount += 1;
    // Only the game clocks are capped; realtimeSinceStartup takes the whole real delta. With a
    // maximum of 0.1 and a time scale of 2, a delta of 0.5 gives an unscaled delta of 0.1 and a
    // game delta of 0.2.
    time_.unscaledDeltaTime = std::min(deltaSeconds, time_.maximumDeltaTime);
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    // Moves a fifth of the way to the new delta each frame: from 0.02 with a delta of 0.04 it
    // becomes 0.024.
    time_.smoothDeltaTime += (time_.deltaTime - time_.smoothDeltaTime) * 0.2f;
    time_.unscaledTime += time_.unscaledDeltaTime;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup += realDeltaSeconds;
}

void Engine::Step(float deltaSeconds) { Step(deltaSeconds, deltaSeconds); }

void Engine::Step(float deltaSeconds, float realDeltaSeconds) {
    // Destroys queued between frames are carried out before the view is collected, so those
    // components get no step in this frame.
    FlushDestroys();
    AdvanceTime(deltaSeconds, realDeltaSeconds);
    inFrame_ = true;

    // The frame's view of the components, reused from frame to frame; a nested walk (a step
    // that sends pause or quit) takes a view of its own.
    std::vector<std::shared_ptr<Component>> frame = std::move(frameComponents_);
    CollectComponents(frame);

    // A full pass of its own, so that Start has run on every component ready for it before the
    // first FixedUpdate of the frame.
    for (auto& c : frame) EnsureStarted(c);
    // Fixed steps catch the fixed clock up with game time.
    while (time_.fixedDeltaTime > 0 && time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
        // With a fixed delta of 0.02, a fixed time of 0.10 and a game time of 0.15, the loop runs
        // at 0.12 and 0.14 and stops before 0.16. The small tolerance in the condition keeps
        // rounding from delaying a step that is due. The clock moves first, so FixedUpdate sees
        // the time of its own step.
        time_.fixedTime += time_.fixedDeltaTime;
        for (auto& c : frame) CallStep(c, &Component::FixedUpdate, "FixedUpdate");
    }
    RunHooks(FramePhase::EarlyUpdate);
    for (auto& c : frame) CallStep(c, &Component::Update, "Update");
    // Routines resume after every Update and before any LateUpdate, so LateUpdate sees what they
    // changed.
    RunRoutines(WaitPhase::Update);
    RunHooks(FramePhase::Animation);
    for (auto& c : frame) CallStep(c, &Component::LateUpdate, "LateUpdate");
    RunHooks(FramePhase::CameraBlend);
    RunHooks(FramePhase::Render);
    RunRoutines(WaitPhase::EndOfFrame);
    RunHooks(FramePhase::EndOfFrame);

    inFrame_ = false;
    // Lets go of the components but keeps the storage for the next frame; otherwise the view would
    // hold destroyed components in memory until then.
    frame.clear();
    frameComponents_ = std::move(frame);
    FlushDestroys();
}

void Engine::StepFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

int Engine::Run(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    // The lower bound of 1 avoids a division by zero for a rate of 0. A rate of 50 gives frames of
    // 0.02 seconds.
    const auto frameLength = std::chrono::duration<double>(1.0 / std::max(1, targetFrameRate_));
    int frames = 0;
    // Checked only between frames, so a quit asked for inside a frame lets that frame finish, and
    // the last frame may run past the limit. With zero seconds no frame runs.
    while (!quitRequested_ && std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        const auto now = Clock::now();
        // The first frame has no predecessor to measure from, so it takes the nominal length.
        const float dt = frames == 0 ? static_cast<float>(frameLength.count())
                                     : static_cast<float>(std::chrono::duration<double>(now - last).count());
        last = now;
        Step(dt, dt);
        ++frames;
        // Counted from the start of the frame, so the time spent in Step is part of the wait. A
        // frame that overran does not sleep, and its extra time shows up in the next delta.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frameLength));
    }
    return frames;
}

void Engine::Quit() {
    if (quitRequested_) return;
    // Set before the components are told, so that a Quit called from OnApplicationQuit returns at
    // once.
    quitRequested_ = true;
    std::vector<std::shared_ptr<Component>> all;
    CollectComponents(all);
    for (auto& c : all) {
        // Unlike pause and focus, this also reaches disabled components and those on inactive
        // objects; being alive is enough.
        if (c->IsAlive()) GuardStep(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
}

void Engine::SendApplicationPause(bool paused) {
    std::vector<std::shared_ptr<Component>> all;
    CollectComponents(all);
    for (auto& c : all) {
        // Tested right before each call, since an earlier component's handler may have disabled or
        // destroyed this one.
        if (c->isActiveAndEnabled()) GuardStep(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Engine::SendApplicationFocus(bool focused) {
    std::vector<std::shared_ptr<Component>> all;
    CollectComponents(all);
    for (auto& c : all) {
        if (c->isActiveAndEnabled()) GuardStep(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks_.push_back({nextHookId_, phase, std::move(hook)});
    return nextHookId_++;
}

void Engine::RemoveFrameHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(FramePhase phase) {
    // Walks ids instead of the hooks themselves, because a hook may add or remove hooks and so
    // move the list's storage. One added during the walk first runs the next time its phase comes
    // round.
    std::vector<int> ids;
    for (const auto& h : hooks_) {
        if (h.phase == phase) ids.push_back(h.id);
    }
    for (int id : ids) {
        // A hook removed by an earlier one in this frame is not called.
        auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
        if (it == hooks_.end()) continue;
        // Copied so that a hook which removes itself does not destroy the function while it is
        // running.
        auto fn = it->fn;
        Guard("in a frame hook", fn);
    }
}

namespace {
// No user code runs while components are collected, so the live containers can be walked
// directly, without copies.
void CollectFrom(const GameObject& go, std::vector<std::shared_ptr<Component>>& out) {
    // A destroyed object cuts off its whole subtree. Inactive objects are still collected, so
    // callers that care about activity must test it.
    if (!go.IsAlive()) return;
    for (const auto& c : go.componentList()) {
        if (c->IsAlive()) out.push_back(c);
    }
    for (const auto& child : go.transform().childList()) CollectFrom(*child, out);
}
}  // namespace

void Engine::CollectComponents(std::vector<std::shared_ptr<Component>>& out) const {
    out.clear();
    for (const auto& scene : scenes_) {
        if (!scene->loaded_) continue;
        for (const auto& root : scene->roots_) CollectFrom(*root, out);
    }
    for (const auto& root : kept_->roots_) CollectFrom(*root, out);
}

void Engine::ForEachObject(const std::function<bool(GameObject&)>& fn) const {
    // Depth first over copies, so that the walk survives changes made by fn.
    std::function<bool(const std::shared_ptr<GameObject>&)> visit = [&](const std::shared_ptr<GameObject>& go) {
        if (!go->IsAlive()) return true;
        // False from fn ends the whole walk, across all scenes, not just this branch.
        if (!fn(*go)) return false;
        for (const auto& child : go->transform_.children()) {
            if (!visit(child)) return false;
        }
        return true;
    };
    auto scenes = scenes_;
    scenes.push_back(kept_);
    for (const auto& scene : scenes) {
        if (!scene->loaded_) continue;
        for (const auto& root : scene->GetRootGameObjects()) {
            if (!visit(root)) return;
        }
    }
}

void Engine::EnsureStarted(const std::shared_ptr<Component>& c) {
    // Components born in this frame wait for the next one.
    if (c->started_ || c->bornFrame_ >= time_.frameCount || !c->isActiveAndEnabled()) return;
    // Set before the call, so a Start that throws is not repeated.
    c->started_ = true;
    GuardStep(*c, "Start", [&] { c->Start(); });
}

void Engine::CallStep(const std::shared_ptr<Component>& c, void (Component::*step)(), const char* name) {
    if (c->bornFrame_ >= time_.frameCount || !c->isActiveAndEnabled()) return;
    // Catches components that were switched on after the start pass of this frame, so that Start
    // still comes before their first step.
    EnsureStarted(c);
    // Start may have disabled or destroyed the component, or switched its object off.
    if (!c->isActiveAndEnabled()) return;
    GuardStep(*c, name, [&] { (c.get()->*step)(); });
}

void Engine::Guard(std::string_view where, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        LogCurrentException(std::string(where));
    }
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool Engine::HasScene(const std::string& name) const { return builders_.count(name) != 0; }

std::shared_ptr<Scene> Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Console::LogError("LoadScene: no scene named \"" + name + "\" is registered");
        return nullptr;
    }
    return LoadScene(name, mode, it->second);
}

std::shared_ptr<Scene> Engine::LoadScene(const std::string& name, LoadSceneMode mode, const SceneBuilder& builder) {
    if (mode == LoadSceneMode::Single) {
        // A copy, because the destroy steps run below may load scenes and so change scenes_.
        auto old = scenes_;
        for (auto& scene : old) {
            for (auto& root : scene->GetRootGameObjects()) DestroyTree(root);
            scene->loaded_ = false;
        }
        // Removes by flag instead of clearing the list, so a scene that a destroy step loaded
        // meanwhile stays.
        std::erase_if(scenes_, [](const auto& s) { return !s->loaded_; });
    }
    auto scene = std::make_shared<Scene>(name, nextSceneHandle_++);
    scenes_.push_back(scene);
    // An additive load leaves the active scene alone unless there is none.
    if (mode == LoadSceneMode::Single || !active_.lock()) active_ = scene;
    // While the builder runs, sceneForNewObjects returns this scene even if another is active. The
    // outer value is put back afterwards, so a builder may itself load a scene.
    auto outer = std::exchange(building_, scene);
    if (builder) Guard("in the builder of scene \"" + name + "\"", [&] { builder(*scene); });
    building_ = outer;
    // Raised even when the builder failed; whatever it had built by then stays in the scene.
    Guard("in a scene-loaded handler of \"" + name + "\"", [&] { SceneLoaded::Raise(scene, mode); });
    return scene;
}

bool Engine::UnloadScene(const std::shared_ptr<Scene>& scene) {
    if (!scene || !scene->loaded_ || scene == kept_) return false;
    // The last scene cannot be unloaded; the caller gets false and nothing changes.
    if (scenes_.size() <= 1) return false;
    for (auto& root : scene->GetRootGameObjects()) DestroyTree(root);
    scene->loaded_ = false;
    std::erase(scenes_, scene);
    // If the active scene was this one or has expired, the oldest remaining scene takes over.
    if (active_.lock() == scene || !active_.lock()) active_ = scenes_.empty() ? nullptr : scenes_.front();
    return true;
}

// Does not return null: it falls back to the first loaded scene, or creates an empty one, and
// remembers the choice as active.
std::shared_ptr<Scene> Engine::activeScene() {
    auto scene = active_.lock();
    if (!scene || !scene->loaded_) {
        // There is always a scene to put new objects in.
        scene = scenes_.empty() ? nullptr : scenes_.front();
        if (!scene) {
            scene = std::make_shared<Scene>(kFirstSceneName, nextSceneHandle_++);
            scenes_.push_back(scene);
        }
        active_ = scene;
    }
    return scene;
}

bool Engine::SetActiveScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) {
        Console::LogError("SetActiveScene refused: no scene was given");
        return false;
    }
    if (scene == kept_) {
        Console::LogError("SetActiveScene refused: the kept objects have no scene of their own to make active");
        return false;
    }
    // The list is searched as well as the flag, because a scene of another engine can be loaded
    // and still not belong here.
    if (!scene->loaded_ || std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) {
        Console::LogError("SetActiveScene refused: scene \"" + scene->name() + "\" is not loaded in this engine");
        return false;
    }
    active_ = scene;
    return true;
}

std::vector<std::shared_ptr<Scene>> Engine::loadedScenes() const { return scenes_; }

std::shared_ptr<Scene> Engine::FindScene(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) return s;
    }
    return nullptr;
}

std::shared_ptr<Scene> Engine::sceneForNewObjects() { return building_ ? building_ : activeScene(); }

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (auto parent = root->transform_.parent()) root = parent.get();
    if (!root->IsAlive()) {
        Console::LogError("DontDestroyOnLoad refused: \"" + object.name() + "\" has been destroyed");
        return;
    }
    auto scene = root->scene_.lock();
    // Already kept: going on would add the root to the list a second time.
    if (scene == kept_) return;
    // Holds the root while it is in neither list; the scene's entry may have been the last
    // reference to it.
    auto self = root->shared_from_this();
    if (scene) std::erase(scene->roots_, self);
    root->scene_ = kept_;
    kept_->roots_.push_back(self);
}

// ---------------------------------------------------------------- lifecycle
//
// Each lifecycle step of a component is called from one function below, which checks the
// step's guard right before the call: an earlier step of the same walk may have switched the
// object off or back on, or disabled or destroyed the component.

bool Engine::ShouldBeEnabled(const Component& c) {
    // A component whose destroy has begun counts as switched off even while its flag is still
    // true. That is what lets RunOnDisable go through during a destroy.
    if (!c.IsAlive() || c.destroying_ || !c.enabled_) return false;
    auto go = c.gameObject();
    return go && go->activeInHierarchy();
}

void Engine::RunAwake(Component& c) {
    if (c.awoken_ || !c.IsAlive() || c.destroying_) return;
    auto go = c.gameObject();
    if (!go || !go->activeInHierarchy()) return;  // waits for the object's activation
    // Set before the call, so Awake runs at most once. If it throws, the component still counts as
    // awake and OnEnable follows.
    c.awoken_ = true;
    GuardStep(c, "Awake", [&] { c.Awake(); });
}

void Engine::RunOnEnable(Component& c) {
    // Needs Awake first, and enableCalled_ prevents a second OnEnable before an OnDisable.
    if (c.enableCalled_ || !c.awoken_ || !ShouldBeEnabled(c)) return;
    c.enableCalled_ = true;
    GuardStep(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::RunOnDisable(Component& c) {
    // A component that never heard OnEnable hears no OnDisable, and one that has been switched
    // back on meanwhile is left as it is.
    if (!c.enableCalled_ || ShouldBeEnabled(c)) return;
    c.enableCalled_ = false;
    StopRoutinesOf(&c);
    GuardStep(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::RunOnDestroy(Component& c) {
    // Called once, by the destroy that marked the component; only one that woke hears it.
    if (!c.destroying_ || c.IsAlive() || !c.awoken_) return;
    GuardStep(c, "OnDestroy", [&] { c.OnDestroy(); });
}

void Engine::ComponentAttached(const std::shared_ptr<Component>& c) {
    // Stamped before Awake runs; EnsureStarted and CallStep compare it with the current frame to
    // hold back the first steps.
    c->bornFrame_ = time_.frameCount;
    // Awake does not depend on the enabled flag: a component that is disabled on an active object
    // wakes but gets no OnEnable.
    RunAwake(*c);
    RunOnEnable(*c);
}

void Engine::SetComponentEnabled(Component& c, bool enabled) {
    if (enabled) {
        RunOnEnable(c);
    } else {
        RunOnDisable(c);
    }
}

void Engine::OnActiveChanged(GameObject& object, bool wasActive) {
    const bool now = object.activeInHierarchy();
    // Compares activity in the hierarchy, which the caller must have read before its change.
    // Switching an object under an inactive parent leaves both values false, so no step runs.
    if (now == wasActive) return;
    if (now) {
        Activate(object);
    } else {
        Deactivate(object);
    }
}

void Engine::Activate(GameObject& object) {
    // Parent first, then the children that are themselves active.
    if (!object.IsAlive() || !object.activeInHierarchy()) return;
    for (auto& c : object.components()) {
        RunAwake(*c);
        RunOnEnable(*c);
    }
    for (auto& child : object.transform_.children()) Activate(*child);
}

void Engine::Deactivate(GameObject& object) {
    // Children first, in reverse order, then this object's components in reverse order.
    auto children = object.transform_.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // A child that is itself switched off was already inactive, so its subtree has nothing to
        // disable.
        if ((*it)->activeSelf_) Deactivate(**it);
    }
    auto components = object.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) RunOnDisable(**it);
}

// ---------------------------------------------------------------- destroy

void Engine::Destroy(const std::shared_ptr<GameObject>& object) {
    // Only queued: the object stays usable until the next flush, at the start or end of Step.
    if (IsAlive(object)) pendingObjects_.push_back(object);
}

void Engine::Destroy(const std::shared_ptr<Component>& component) {
    if (IsAlive(component)) pendingComponents_.push_back(component);
}

void Engine::DestroyImmediate(const std::shared_ptr<GameObject>& object) {
    if (IsAlive(object)) DestroyTree(object);
}

void Engine::DestroyImmediate(const std::shared_ptr<Component>& component) {
    if (IsAlive(component)) DestroyComponentNow(component, true);
}

void Engine::FlushDestroys() {
    // Destroys asked for by the destroy steps themselves are handled in the same flush.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        // The queue is emptied before the walk, so destroy steps can add to it without disturbing
        // the loop; the outer loop picks those up.
        auto components = std::exchange(pendingComponents_, {});
        for (auto& weak : components) {
            // The queues hold weak references, so an entry may have expired. One queued twice, or
            // destroyed immediately in the meantime, fails this test the second time.
            if (auto c = weak.lock(); IsAlive(c)) DestroyComponentNow(c, true);
        }
        auto objects = std::exchange(pendingObjects_, {});
        for (auto& weak : objects) {
            if (auto go = weak.lock(); IsAlive(go)) DestroyTree(go);
        }
    }
}

void Engine::DestroyComponentNow(const std::shared_ptr<Component>& c, bool detach) {
    // A destroy asked for by the component's own disable step is the one under way.
    if (!c->IsAlive() || c->destroying_) return;
    c->destroying_ = true;
    // Needed besides the stop in RunOnDisable, which returns early when OnEnable never ran.
    StopRoutinesOf(c.get());
    RunOnDisable(*c);
    // OnDisable above still sees a living component, while OnDestroy below sees one already marked
    // as destroyed; RunOnDestroy insists on that order.
    c->MarkDestroyed();
    RunOnDestroy(*c);
    // DestroyTree passes false because it walks a copy of the list and clears the original itself.
    if (detach) {
        if (auto go = c->gameObject()) std::erase(go->components_, c);
    }
}

void Engine::DestroyTree(const std::shared_ptr<GameObject>& object) {
    if (!object->IsAlive()) return;
    // Marked before anything else, so that a destroy of the same object from one of the steps
    // below returns at once.
    object->MarkDestroyed();
    // Children first, in reverse order; then the components in reverse order.
    auto children = object->transform_.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyTree(*it);
    auto components = object->components_;
    for (auto it = components.rbegin(); it != components.rend(); ++it) DestroyComponentNow(*it, false);
    // A destroyed object lets go of its components, so that references among components and
    // objects (a component naming its own object's transform) cannot keep a cycle alive.
    object->components_.clear();
    // Last, so that during the steps above the object can still be reached from its parent or
    // scene.
    Detach(*object);
}

void Engine::Detach(GameObject& object) {
    // Keeps the object alive while the parent or scene drops its own reference.
    auto self = object.shared_from_this();
    if (auto parent = object.transform_.parent()) {
        std::erase(parent->transform_.children_, self);
    } else if (auto scene = object.scene_.lock()) {
        std::erase(scene->roots_, self);
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(const std::shared_ptr<Component>& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner || !owner->isActiveAndEnabled()) {
        Console::LogError("StartCoroutine refused: " + NotRunningReason(owner.get()) +
                          "; routines run only on an enabled component of an active object");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    // The state owns the coroutine frame from here on; FinishRoutine or the engine's destructor
    // destroys it.
    state->handle = routine.release();
    state->owner = owner;
    state->handle.promise().state = state;
    routines_.push_back(state);
    // The first step runs inside the StartCoroutine call, before the caller has a handle. The
    // state is already listed, so StopRoutinesOf can find it during that step.
    ResumeRoutine(state);
    return RoutineHandle(state);
}

void Engine::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    // Tells FinishRoutine that the frame is executing; destroying a coroutine that is not
    // suspended is undefined behaviour.
    state->resuming = true;
    state->handle.resume();
    state->resuming = false;
    auto& promise = state->handle.promise();
    if (promise.error) {
        auto owner = state->owner.lock();
        const std::string where = owner ? DescribeStep(*owner, "a routine") : std::string("in a routine");
        auto error = std::exchange(promise.error, nullptr);
        // The promise stored the exception; rethrowing it inside Guard sends it through the same
        // logging as other failures. The routine then ends.
        Guard(where, [&] { std::rethrow_exception(error); });
        FinishRoutine(*state);
        return;
    }
    // Either the body reached its end or it was told to stop during the step just run; both can be
    // cleaned up now that it has returned.
    if (state->handle.done() || state->stopRequested) {
        FinishRoutine(*state);
        return;
    }
    // RunRoutines compares this with the current frame: a routine that suspends in frame 12 to
    // wait for Update resumes in frame 13 at the earliest.
    state->suspendFrame = time_.frameCount;
}

void Engine::FinishRoutine(RoutineState& state) {
    if (state.finished) return;
    state.finished = true;
    if (state.resuming) {
        state.stopRequested = true;  // destroyed once its current step returns
        // Taken back because ResumeRoutine calls this function again after the step, and a true
        // flag would turn that call away before the frame is destroyed.
        state.finished = false;
        return;
    }
    if (state.handle) state.handle.destroy();
    state.handle = {};
    // Callers hold their own shared pointer to the state, since the list may own the only other
    // one.
    std::erase_if(routines_, [&](const auto& r) { return r.get() == &state; });
}

void Engine::RunRoutines(WaitPhase phase) {
    // Stops and starts change routines_ during the walk. A routine started meanwhile is not in the
    // copy and waits for a later pass.
    auto snapshot = routines_;
    for (auto& state : snapshot) {
        // An earlier routine in this walk may have stopped this one.
        if (state->finished || !state->handle) continue;
        auto owner = state->owner.lock();
        if (!owner || !owner->isActiveAndEnabled()) {
            // A routine whose owner is gone, disabled or inactive is ended, not paused; enabling
            // the owner again does not bring it back.
            FinishRoutine(*state);
            continue;
        }
        auto& wait = state->handle.promise().wait;
        if (wait.phase != phase) continue;
        // Never resumed in the frame it began to wait, except at that frame's end.
        if (phase == WaitPhase::Update && state->suspendFrame >= time_.frameCount) continue;
        bool ready = true;
        // If the condition throws, ready keeps its initial true: the failure is logged and the
        // routine resumes instead of waiting on a broken condition.
        if (wait.ready) Guard("in the wait condition of a routine", [&] { ready = wait.ready(); });
        if (!ready) continue;
        // Cleared before the resume, not after, since the step may leave a new wait in the same
        // promise.
        wait = {};
        ResumeRoutine(state);
    }
}

void Engine::StopRoutine(const RoutineHandle& handle) {
    // A handle to a routine that has already gone locks to nothing, so stopping it twice does no
    // harm.
    if (auto state = handle.state().lock()) FinishRoutine(*state);
}

void Engine::StopRoutinesOf(const Component* owner) {
    auto snapshot = routines_;
    for (auto& state : snapshot) {
        auto o = state->owner.lock();
        // Routines whose owner has expired are ended here as well, whichever owner was asked for.
        if (!o || o.get() == owner) FinishRoutine(*state);
    }
}

int Engine::runningRoutineCount() const { return static_cast<int>(routines_.size()); }

// ---------------------------------------------------------------- shorthands

void Destroy(const std::shared_ptr<GameObject>& object) { Engine::Current().Destroy(object); }
// These shorthands go through Current(), so they throw std::logic_error when no engine is running.
void Destroy(const std::shared_ptr<Component>& component) { Engine::Current().Destroy(component); }
void DestroyImmediate(const std::shared_ptr<GameObject>& object) { Engine::Current().DestroyImmediate(object); }
void DestroyImmediate(const std::shared_ptr<Component>& component) { Engine::Current().DestroyImmediate(component); }
void DontDestroyOnLoad(GameObject& object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace Tamsel::Engine
