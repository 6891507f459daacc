/*
 * Numbers objects as they are constructed, from one counter shared by both constructors, starting
 * at 1.
 */
#include "platform/engine/Object.h"

namespace Tamsel::Engine {
namespace {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace

Object::Object() : instanceId_(NextInstanceId()) {}
Object::Object(std::string name) : instanceId_(NextInstanceId()), name_(std::move(name)) {}

}  // namespace Tamsel::Engine
