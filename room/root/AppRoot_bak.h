// The root of the reference room: a scene component that, when it first runs, creates the
// room's managers in a fixed order, starts the seat manager and sets the frame rate to 60;
// when it is destroyed it finishes them all.
#pragma once

#include "platform/engine/Component.h"

namespace Tamsel::Catalog {
class FieldReader;
}

namespace Tamsel::HotScripts::AudioRoom_Bak {

class AppRoot_bak : public Engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    ~AppRoot_bak() override;

protected:
    void Start() override;
    void OnDestroy() override;
};
void ReadFields(Catalog::FieldReader& r, AppRoot_bak& root);

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
