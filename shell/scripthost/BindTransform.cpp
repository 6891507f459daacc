// Scene objects' transforms for the scripts (object.transform, component.transform): the
// hierarchy, the local and world pose, the own axes and the point and direction conversions.
// A transform handle keeps its object alive; using one whose object was destroyed is a
// null-reference error.
//
//   local t = object.transform
//   t.localPosition = Vector3.New(0, 1, 0) ; t:LookAt(target.transform.position)
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/script/Callbacks.h"
#include "platform/script/ValueTypes.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::Bindings {
namespace {

using Engine::Transform;
using Script::ClassBuilder;
using TransformPtr = std::shared_ptr<Transform>;

// The transform, alive; raises a null-reference error for one whose object was destroyed.
Transform& Alive(Transform& t) {
    // The reference may still point at a valid transform, since a handle keeps the memory, so it
    // is the object's own alive state that decides. The exception leaves before the transform is
    // changed.
    if (!t.gameObject().IsAlive())
        throw std::runtime_error("NullReferenceException: the transform's object is destroyed");
    // Giving back the same reference lets a binding check and act in one expression, as in
    // Alive(t).set_position(v).
    return t;
}

// The engine's parent, GetChild and Find calls yield scene objects while the scripts expect
// transforms, so their results pass through here. A null object becomes a null transform pointer
// instead of being dereferenced.
TransformPtr TransformOf(const std::shared_ptr<Engine::GameObject>& object) {
    return object ? object->transform().shared() : nullptr;
}

}  // namespace

// The setters, SetParent, Translate, Rotate and LookAt go through Alive before they change
// anything; a new binding that alters the transform should do the same.
void RegisterTransform(lua_State* L) {
    // Properties with a Getter alone, such as childCount, lossyScale, right, up and forward, have
    // no write access bound here. The parent is among them: a script changes it through SetParent,
    // which also takes the choice about the world position.
    ClassBuilder<Transform>(L, "Engine.Transform")
        .Getter("gameObject", [](Transform& t) { return t.gameObject().shared_from_this(); })
        .Getter("name", [](Transform& t) { return t.name(); })
        .Getter("parent", [](Transform& t) { return TransformOf(t.parent()); })
        .Getter("childCount", [](Transform& t) { return t.childCount(); })
        .Method("GetChild", [](Transform& t, int index) { return TransformOf(t.GetChild(index)); })
        .Method("Find", [](Transform& t, std::string path) { return TransformOf(t.Find(path)); })
        .Method("SetParent",
                [](Transform& t, TransformPtr parent, std::optional<bool> worldPositionStays) {
                    // Leaving out the second argument counts as true, so t:SetParent(p) equals
                    // t:SetParent(p, true), and only an explicit false turns it off. A null parent
                    // is passed on as a null pointer; the shared pointer argument keeps a given
                    // parent in memory during the call.
                    Alive(t).SetParent(parent.get(), worldPositionStays.value_or(true));
                })
        .Getter("position", [](Transform& t) { return t.position(); })
        .Setter("position", [](Transform& t, glm::vec3 v) { Alive(t).set_position(v); })
        .Getter("rotation", [](Transform& t) { return t.rotation(); })
        .Setter("rotation", [](Transform& t, glm::quat q) { Alive(t).set_rotation(q); })
        .Getter("eulerAngles", [](Transform& t) { return t.eulerAngles(); })
        .Setter("eulerAngles", [](Transform& t, glm::vec3 v) { Alive(t).set_eulerAngles(v); })
        .Getter("localPosition", [](Transform& t) { return t.localPosition(); })
        .Setter("localPosition", [](Transform& t, glm::vec3 v) { Alive(t).set_localPosition(v); })
        .Getter("localRotation", [](Transform& t) { return t.localRotation(); })
        .Setter("localRotation", [](Transform& t, glm::quat q) { Alive(t).set_localRotation(q); })
        .Getter("localEulerAngles", [](Transform& t) { return t.localEulerAngles(); })
        .Setter("localEulerAngles", [](Transform& t, glm::vec3 v) { Alive(t).set_localEulerAngles(v); })
        .Getter("localScale", [](Transform& t) { return t.localScale(); })
        .Setter("localScale", [](Transform& t, glm::vec3 v) { Alive(t).set_localScale(v); })
        .Getter("lossyScale", [](Transform& t) { return t.lossyScale(); })
        .Getter("right", [](Transform& t) { return t.right(); })
        .Getter("up", [](Transform& t) { return t.up(); })
        .Getter("forward", [](Transform& t) { return t.forward(); })
        .Method("TransformPoint", [](Transform& t, glm::vec3 p) { return t.TransformPoint(p); })
        .Method("InverseTransformPoint", [](Transform& t, glm::vec3 p) { return t.InverseTransformPoint(p); })
        .Method("TransformDirection", [](Transform& t, glm::vec3 d) { return t.TransformDirection(d); })
        .Method("InverseTransformDirection", [](Transform& t, glm::vec3 d) { return t.InverseTransformDirection(d); })
        .Method("Translate", [](Transform& t, glm::vec3 v) { Alive(t).Translate(v); })
        .Method("Rotate", [](Transform& t, glm::vec3 euler) { Alive(t).Rotate(euler); })
        .Method("LookAt", [](Transform& t, glm::vec3 target) { Alive(t).LookAt(target); });
}

}  // namespace Tamsel::Bindings
