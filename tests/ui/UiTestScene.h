// A fresh engine with a canvas and an event system, and a recorder of pointer notifications.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTimeline.h"
#include "platform/ui/UIObjects.h"

namespace Tamsel::UI::Testing {

// Every notification as "object kind@frame", in the order of delivery.
using Log = std::vector<std::string>;

// "what@frame", with the engine's current frame.
inline std::string AtFrame(const std::string& what) { return what + "@" + std::to_string(Tamsel::Engine::Time::frameCount()); }

class Recorder : public Tamsel::Engine::Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    explicit Recorder(Log& log) : log_(log) {}
    bool noteUpdates = false;  // also note each Update, to see where delivery falls in a frame

    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }

    void Note(const std::string& what) {
        log_.push_back(AtFrame(objectName() + " " + what));
    }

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
        eventSystem = Tamsel::Engine::GameObject::Create("EventSystem")->AddComponent<EventSystem>();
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
    PointerTimeline Timeline() { return PointerTimeline(engine, *eventSystem); }

    Tamsel::Engine::Engine engine;
    Log log;
    std::shared_ptr<Tamsel::Engine::GameObject> canvas;
    std::shared_ptr<EventSystem> eventSystem;
};

}  // namespace Tamsel::UI::Testing
