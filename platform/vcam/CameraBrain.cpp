/*
 * Picks the live virtual camera by priority and drives this object's transform and Camera from it.
 * OnEnable hooks Step into the engine's camera-blend phase, while FixedUpdate only gathers time
 * for that hook to spend. Step chooses the camera, starts, advances or ends a blend, has the live
 * camera update its state and hands the result to Apply. Apply keeps that result in output_, which
 * is where the next blend starts. Enabled brains also stand in one static list, which
 * IsLiveInAnyBrain searches.
 */
#include "platform/vcam/CameraBrain.h"

#include <algorithm>
#include <vector>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace Tamsel::Vcam {
namespace {

// Allocated once and never freed, so a brain destroyed during static teardown can still erase
// itself from the list.
std::vector<CameraBrain*>& Brains() {
    static auto* brains = new std::vector<CameraBrain*>();
    return *brains;
}

}  // namespace

void ReadFields(Catalog::FieldReader& r, BlendDefinition& b) {
    r.Read("style", b.style);
    r.Read("time", b.time);
}

void ReadFields(Catalog::FieldReader& r, CameraBrain& c) {
    r.Read("defaultBlend", c.defaultBlend);
    r.Read("updateMethod", c.updateMethod);
    r.Read("blendUpdateMethod", c.blendUpdateMethod);
    r.Read("worldUp", c.worldUp);
    r.Read("customBlends", c.customBlendsAsset);
}

namespace {
const Catalog::RegisterComponent<CameraBrain> kBrain{"CameraBrain"};
}  // namespace

CameraBrain::~CameraBrain() { std::erase(Brains(), this); }

void CameraBrain::OnEnable() {
    if (std::find(Brains().begin(), Brains().end(), this) == Brains().end()) Brains().push_back(this);
    // The hook holds the brain weakly: it does not keep the brain alive, and does nothing once the
    // brain is gone.
    std::weak_ptr<CameraBrain> self = std::static_pointer_cast<CameraBrain>(shared_from_this());
    hookId_ = Engine::Engine::Current().AddFrameHook(Engine::FramePhase::CameraBlend, [self] {
        auto brain = self.lock();
        if (!brain || !brain->isActiveAndEnabled() || brain->updateMethod == UpdateMethod::ManualUpdate) return;
        const float frame = Engine::Time::deltaTime();
        // Taking the gathered time also resets it, so no fixed step counts twice. Two steps of
        // 0.02 s since the last frame give 0.04, and a frame without a fixed step gives 0.
        const float fixed = std::exchange(brain->fixedTime_, 0.0f);
        brain->Step(brain->updateMethod == UpdateMethod::FixedUpdate ? fixed : frame,
                    brain->blendUpdateMethod == BlendUpdateMethod::FixedUpdate ? fixed : frame);
    });
}

void CameraBrain::OnDisable() {
    // At shutdown the engine may be gone before the component, and then there is no hook left to
    // remove.
    if (Engine::Engine::HasCurrent()) Engine::Engine::Current().RemoveFrameHook(hookId_);
    hookId_ = 0;
    std::erase(Brains(), this);
}

void CameraBrain::FixedUpdate() { fixedTime_ += Engine::Time::fixedDeltaTime(); }

void CameraBrain::ManualUpdate(float deltaTime) { Step(deltaTime, deltaTime); }

std::shared_ptr<VirtualCameraBase> CameraBrain::ActiveVirtualCamera() const {
    auto live = live_.lock();
    // A camera can be disabled between two steps while live_ still points to it, so its state is
    // checked at the time of asking.
    return live && live->isActiveAndEnabled() ? live : nullptr;
}

bool CameraBrain::IsLive(const VirtualCameraBase& vcam) const {
    auto live = live_.lock();
    // With no live camera the pointers differ, and the test stops before it reads through the null
    // pointer.
    return live.get() == &vcam && live->isActiveAndEnabled();
}

bool CameraBrain::IsLiveInAnyBrain(const VirtualCameraBase& vcam) {
    for (auto* brain : Brains()) {
        if (brain->isActiveAndEnabled() && brain->IsLive(vcam)) return true;
    }
    return false;
}

std::shared_ptr<VirtualCameraBase> CameraBrain::ChooseLive() const {
    VirtualCameraBase* best = nullptr;
    for (auto* vcam : VirtualCameraBase::activeCameras()) {
        // Of two cameras at priority 10 with activation sequences 3 and 7, the one with 7 wins,
        // whatever their order in the list.
        if (!best || vcam->priority > best->priority ||
            (vcam->priority == best->priority && vcam->activationSequence() > best->activationSequence())) {
            best = vcam;
        }
    }
    return best ? std::static_pointer_cast<VirtualCameraBase>(best->shared_from_this()) : nullptr;
}

BlendDefinition CameraBrain::LookUpBlend(const VirtualCameraBase& from, const VirtualCameraBase& to) const {
    const auto settings = customBlends ? customBlends : customBlendsAsset.Get();
    if (!settings) return defaultBlend;
    return settings->FindBlend(from.objectName(), to.objectName(), defaultBlend);
}

void CameraBrain::Step(float cameraDelta, float blendDelta) {
    auto live = ChooseLive();
    auto previous = live_.lock();
    if (live != previous || (live && !hasLive_)) {
        blending_ = false;
        // A blend needs the previous camera object to exist still, even if disabled. The first
        // camera, or one that comes after none or after a destroyed one, cuts in.
        if (live && previous && hasLive_) {
            const BlendDefinition blend = LookUpBlend(*previous, *live);
            if (blend.BlendTime() > 0) {
                blending_ = true;
                blend_ = blend;
                blendElapsed_ = 0.0f;
                // From wherever the camera is now, which may be mid-way through a blend.
                blendFrom_ = output_;
            }
        }
        live_ = live;
        hasLive_ = static_cast<bool>(live);
        // Just live: it takes its place at once.
        if (live) live->UpdateCameraState(worldUp, -1.0f);
    } else if (live) {
        live->UpdateCameraState(worldUp, cameraDelta);
        if (blending_) {
            // Only the target of the blend keeps moving; blendFrom_ stays as it was when the blend
            // began.
            blendElapsed_ += blendDelta;
            // Ending the blend before the state is applied makes the last frame use the live state
            // exactly.
            if (blendElapsed_ >= blend_.BlendTime()) blending_ = false;
        }
    }
    if (!blending_) blend_ = BlendDefinition{};
    // With no live camera nothing is applied, so the main camera keeps its last pose and lens.
    if (!live) return;
    // On the frame a blend starts its elapsed time is 0, so the camera repeats its last output
    // instead of jumping. One second into a 2 s EaseInOut the mix is half and half.
    Apply(blending_ ? CameraState::Lerp(blendFrom_, live->State(), blend_.Evaluate(blendElapsed_)) : live->State());
}

void CameraBrain::Apply(const CameraState& state) {
    output_ = state;
    auto go = gameObject();
    if (!go) return;
    go->transform().SetPositionAndRotation(state.position, state.rotation);
    if (auto camera = go->GetComponent<Render::Camera>()) {
        camera->fieldOfView = state.lens.fieldOfView;
        camera->orthographicSize = state.lens.orthographicSize;
        camera->nearClipPlane = state.lens.nearClipPlane;
        camera->farClipPlane = state.lens.farClipPlane;
    }
}

}  // namespace Tamsel::Vcam
