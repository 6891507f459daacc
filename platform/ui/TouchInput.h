// Touches as the frame sees them: the fingers down on the screen, each with its position, its
// movement since the last frame and its phase. They come from the pointer router (pointer ids
// 0 and up; the mouse is no touch), so a PointerTimeline scripts drags and pinches.
//
// A touch that goes down this frame is Began, one that moved Moved, one that stayed put
// Stationary; one that went up this frame is Ended and is gone the next frame. Touches are in
// the order they went down.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace Tamsel::UI {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // pixels from the bottom-left
    glm::vec2 deltaPosition{0.0f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// The touches of one router, updated as it delivers each frame's pointer actions.
class TouchTracker {
public:
    // The frame's delivery begins: last frame's ended touches go, the rest stand still.
    void BeginFrame();
    void Down(int fingerId, glm::vec2 position);
    void Move(int fingerId, glm::vec2 position);
    void Up(int fingerId, glm::vec2 position);
    void Clear() { touches_.clear(); }

    const std::vector<Touch>& touches() const { return touches_; }

private:
    Touch* Find(int fingerId);
    std::vector<Touch> touches_;
};

// The touches of the current pointer router (none without one).
class TouchInput {
public:
    static int touchCount();
    // The touch at an index below touchCount(); a default touch otherwise.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
};

}  // namespace Tamsel::UI
