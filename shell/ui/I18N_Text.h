// A label that shows the text of a localisation key. It takes the text when it first runs and
// whenever its key is set; it does not follow later language changes by itself. On an object
// with a content-size fitter it asks for a layout rebuild one frame after each new text.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace Tamsel {

class I18N_Text : public Engine::Component {
public:
    const std::string& key() const { return _key; }
    // Stores the key and shows its text at once.
    void set_key(const std::string& value);

    bool hasContentFitter = false;

protected:
    void Start() override;

private:
    void Refresh();
    Engine::Routine RebuildLayoutNextFrame();
    // The label on the same object, looked up on first use and kept.
    std::shared_ptr<UI::Text> Label();

    std::string _key = "Common_Queren";
    std::shared_ptr<UI::Text> _tmp;
};

}  // namespace Tamsel
