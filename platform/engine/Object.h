// Base of every engine object: an instance id, a name and a liveness flag.
//
// Engine objects are held by shared pointers. Destroying an object does not free it while
// someone still holds it; it only marks it gone, so a stale handle reads as gone instead
// of dangling.
#pragma once

#include <memory>
#include <string>

namespace Tamsel::Engine {

class Object {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    bool IsAlive() const { return alive_; }
    // Destroys an asset (a texture, a material) that no scene object owns: its holders see it
    // as gone from now on. Subclasses let go of what they hold first.
    virtual void DestroyAsset() { MarkDestroyed(); }

protected:
    Object();
    explicit Object(std::string name);
    void MarkDestroyed() { alive_ = false; }

private:
    int instanceId_;
    std::string name_;
    bool alive_ = true;
};

// True when the handle points at an object that has not been destroyed.
template <class T>
bool IsAlive(const std::shared_ptr<T>& object) {
    return object && object->IsAlive();
}
template <class T>
bool IsAlive(const std::weak_ptr<T>& object) {
    return IsAlive(object.lock());
}
inline bool IsAlive(const Object* object) { return object && object->IsAlive(); }

}  // namespace Tamsel::Engine
