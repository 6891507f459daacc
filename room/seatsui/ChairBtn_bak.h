// A seat button of the reference room: a clone of the room scene's "SceneHUD" template placed
// over one seat. It shows whether the seat is free, being walked to or taken (icon and touch
// area), labels the seat, keeps a constant touch size on screen, and on a short tap asks the
// local room server to move the local member there. The seat manager sets `chairInfo` right
// after it adds the button; the role manager sets `State`.
//
// The template's parts: a mesh renderer whose material has the vector "_Scale" and the
// texture "_MainTex", a sphere collider, and a child "NameTip" with a 3-D text. A clone that
// lacks one of them skips the steps that need it.
//
// Main thread only. Its lines go to the engine console only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "core/content/LoadHandle.h"
#include "core/input/EventTrigger3D.h"
#include "room/seats/ChairCfg.h"

namespace Tamsel::Engine {
class Renderer;
class Texture2D;
}  // namespace Tamsel::Engine
namespace Tamsel::Physics {
class SphereCollider;
}
namespace Tamsel::Render {
class Camera;
class TextMeshPro;
}  // namespace Tamsel::Render

class ChairBtn_bak : public Tamsel::EventTrigger3D {
public:
    enum class ChairState : int {
        Idle = 0,       // free, tappable
        Occupied = 1,   // an avatar sits there
        Occupying = 2,  // an avatar is walking there
    };

    // The icon textures of the states.
    static constexpr const char* kOccupyingIcon = "Assets/UI/AudioRoom/Icon/编组 3备份 2@2x.png";
    static constexpr const char* kIdleOnMicIcon = "Assets/UI/AudioRoom/Icon/编组 5备份 3@2x.png";
    static constexpr const char* kIdleAudienceIcon = "Assets/UI/AudioRoom/Icon/编组 4备份 3@2x.png";

    ~ChairBtn_bak() override;

    std::shared_ptr<Tamsel::ChairInfo> chairInfo;  // the seat; none until the seat manager sets it

    ChairState State() const { return _state; }
    // Stores the state and refreshes the icon and touch area.
    void set_State(ChairState state);

    // RefreshTip, then RefreshState.
    void Refresh();
    // Icon, collider and icon texture for the state; nothing without a seat.
    void RefreshState();
    // Moves the button to the seat's label anchor and labels it "idx:name", blue for an
    // audience seat, red for any other; nothing without a seat.
    void RefreshTip();
    // The collider radius for the main camera's distance (see the .cpp); the radius stays as
    // it is while there is no main camera.
    void KeepColliderSizeWithCamera();
    // A short tap: the console line, then a seat change for the local member if there is one.
    void OnClick();
    // A loaded icon texture becomes "_MainTex" of the icon's own material.
    void OnIconLoad(const std::shared_ptr<Tamsel::Engine::Texture2D>& texture);

    // The parts taken from the button's object when it is created (none when missing).
    std::shared_ptr<Tamsel::Engine::Renderer> hudIcon;
    std::shared_ptr<Tamsel::Physics::SphereCollider> collider;
    std::shared_ptr<Tamsel::Render::TextMeshPro> nameText;
    glm::vec4 hudScaleFactor{0.0f};  // "_Scale": x the on-screen size factor, z the blend to the authored radius
    float initHudScale = 0;          // the collider's authored radius
    std::weak_ptr<Tamsel::Render::Camera> mainCam;

    // Icon loads not yet completed (the button releases them when it goes).
    size_t pendingIconLoads() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    using IconLoad = std::shared_ptr<Tamsel::Common::LoadHandle<Tamsel::Engine::Texture2D>>;
    void LoadIcon(const std::string& address);

    ChairState _state = ChairState::Idle;
    std::vector<IconLoad> iconLoads_;
};
