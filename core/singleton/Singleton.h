// Base of plain process-wide managers: the one object is made on first use.
//
//   class HotUpdateMgr : public Singleton<HotUpdateMgr> {
//       friend class Singleton<HotUpdateMgr>;
//       HotUpdateMgr() = default;
//   };
#pragma once

#include <memory>

namespace Tamsel::Common {

template <class T>
class Singleton {
public:
    // Makes the object with its parameterless constructor (private ones too, through the
    // friend declaration) and stores it only after the constructor has returned.
    static T& Instance() {
        if (!instance_) {
            std::unique_ptr<T> made(new T());
            instance_ = std::move(made);
        }
        return *instance_;
    }
    static bool Exist() { return instance_ != nullptr; }

    // The instance lives for the process; tests that need a fresh one drop it here.
    static void DestroyInstanceForTesting() { instance_.reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> instance_;
};

}  // namespace Tamsel::Common
