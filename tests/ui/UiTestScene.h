// A fresh engine with a canvas and a pointer router, and a recorder of pointer notifications.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/PointerTimeline.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/UIObjects.h"

namespace Tamsel::UI::Testing {

// Every notification as "object kind@frame", in the order of delivery.
using Log = std::vector<std::string>;

// "what@frame", with the engine's current frame.
inline std::string AtFrame(const std::string& what) {
    return what + "@" + std::to_string(Tamsel::Engine::Time::frameCount());
}

// Takes every pointer notification, as a trigger does, and notes it.
class Recorder : public PointerTrigger {
public:
    explicit Recorder(Log& log) : log_(log) {}
    bool noteUpdates = false;  // also note each Update, to see where delivery falls in a frame

    void OnPointerEnter(PointerData&) override { Note("enter"); }
    void OnPointerExit(PointerData&) override { Note("exit"); }
    void OnPointerDown(PointerData&) override { Note("down"); }
    void OnPointerUp(PointerData&) override { Note("up"); }
    void OnPointerClick(PointerData&) override { Note("click"); }
    void OnBeginDrag(PointerData&) override { Note("beginDrag"); }
    void OnDrag(PointerData&) override { Note("drag"); }
    void OnEndDrag(PointerData&) override { Note("endDrag"); }

    void Note(const std::string& what) { log_.push_back(AtFrame(objectName() + " " + what)); }

protected:
    void Update() override {
        if (noteUpdates) Note("update");
    }

private:
    Log& log_;
};

class UiScene : public ::testing::Test {
protected:
    UiScene() {
        canvas = CreateCanvas("Canvas", {400, 400});
        router = Tamsel::Engine::GameObject::Create("PointerRouter")->AddComponent<PointerRouter>();
    }

    // An element with an image that catches the pointer, its corner at `corner`.
    std::shared_ptr<Tamsel::Engine::GameObject> Element(const std::string& name, glm::vec2 corner, glm::vec2 size,
                                                        std::shared_ptr<Tamsel::Engine::GameObject> parent = nullptr) {
        auto object = CreateUIObject(name, parent ? parent : canvas, {corner, size, {0, 0}, {0, 0}});
        object->AddComponent<Image>();
        return object;
    }
    std::shared_ptr<Recorder> Record(const std::shared_ptr<Tamsel::Engine::GameObject>& object) {
        return object->AddComponent<Recorder>(log);
    }
    PointerTimeline Timeline() { return PointerTimeline(engine, *router); }

    Tamsel::Engine::Engine engine;
    Log log;
    std::shared_ptr<Tamsel::Engine::GameObject> canvas;
    std::shared_ptr<PointerRouter> router;
};

}  // namespace Tamsel::UI::Testing
