// What the host callbacks ask of the scene modules: the scene manager registers itself here
// once it exists; until then a scene request does nothing and no scene is known.
#pragma once

#include <string>

namespace Tamsel {

class ISceneMgr {
public:
    virtual ~ISceneMgr() = default;
    virtual void LoadScene(const std::string& sceneName) = 0;
    virtual bool ContainScene(const std::string& sceneName) = 0;
    virtual void LoadRoleInfo(const std::string& config) = 0;

    // The scene manager, or none.
    static ISceneMgr* Current() { return current_; }
    static void SetCurrent(ISceneMgr* sceneMgr) { current_ = sceneMgr; }

private:
    static inline ISceneMgr* current_ = nullptr;
};

}  // namespace Tamsel
