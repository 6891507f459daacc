// A development scene's holder of three callbacks and three buttons for the scripts: the
// scripts read and write the callbacks and call Init, which does nothing; nothing in the
// module reads the buttons or calls the callbacks.
#pragma once

#include <memory>

#include "platform/delegate/Delegate.h"
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"

namespace Tamsel::HotScripts {

class FashionTest : public Engine::Component {
public:
    Common::Action captureCallback;
    Common::Action showBodyCallback;
    Common::Action showFaceCallback;
    // Set in the scene.
    std::shared_ptr<UI::Button> hideBodyBtn;
    std::shared_ptr<UI::Button> hideFaceBtn;
    std::shared_ptr<UI::Button> captureBody;

    void Init() {}
};

}  // namespace Tamsel::HotScripts
