// Base of plain process-wide managers: the one object is made on first use and lives until the
// process ends. It is not destroyed by the exit handlers, so no manager's destructor runs after
// the statics it uses (timers, the engine's hooks, the host's objects) are gone.
//
//   class HotUpdateMgr : public Singleton<HotUpdateMgr> {
//       friend class Singleton<HotUpdateMgr>;
//       HotUpdateMgr() = default;
//   };
#pragma once

#include <memory>
#include <utility>

namespace Tamsel::Common {

template <class T>
class Singleton {
public:
    // Makes the object with its parameterless constructor (private ones too, through the
    // friend declaration) and stores it only after the constructor has returned.
    static T& Instance() {
        if (!instance_) {
            std::unique_ptr<T> made(new T());
            instance_ = made.release();
        }
        return *instance_;
    }
    static bool Exist() { return instance_ != nullptr; }

    // The instance lives for the process; tests that need a fresh one drop it here.
    static void DestroyInstanceForTesting() { delete std::exchange(instance_, nullptr); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline T* instance_ = nullptr;
};

}  // namespace Tamsel::Common
