/*
 * The first run and a new key share one refresh, which writes the text and may schedule a layout
 * rebuild.
 */
#include "shell/ui/I18N_Text.h"

#include "platform/ui/ContentSizeFitter.h"
#include "shell/ui/UiServices.h"

namespace Tamsel {

void I18N_Text::set_key(const std::string& value) {
    _key = value;
    Refresh();
}

void I18N_Text::Start() {
    // Comes before Refresh, which reads the flag to decide on the rebuild.
    hasContentFitter = GetComponent<UI::ContentSizeFitter>() != nullptr;
    Refresh();
}

std::shared_ptr<UI::Text> I18N_Text::Label() {
    if (!_tmp) _tmp = GetComponent<UI::Text>();
    return Engine::IsAlive(_tmp) ? _tmp : nullptr;
}

void I18N_Text::Refresh() {
    if (auto label = Label()) label->text = UiServices::Text(_key);
    if (hasContentFitter) StartCoroutine(RebuildLayoutNextFrame());
}

Engine::Routine I18N_Text::RebuildLayoutNextFrame() {
    co_await Engine::NextFrame();
    // Fetched again after the wait, as the label may have died in the meantime.
    if (auto label = Label()) {
        if (auto object = label->gameObject()) UI::MarkLayoutForRebuild(*object);
    }
}

}  // namespace Tamsel
