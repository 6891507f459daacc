// The UI components of a packaged window template, from a side file next to it, until
// object templates carry components themselves. The side file of "CommonLoading/Window_X"
// is the packaged text "CommonLoading/Window_X.ui" (Window_X.ui.json): per node path below
// the template's root ("" is the root itself), the components to add, in order:
//
//   {"Root/Title": [{"type": "UIRect", "fields": {"size": [600, 80]}},
//                   {"type": "Text", "fields": {"text": "Title", "fontSize": 36}}]}
//
// Types and their fields (all optional):
//   UIRect  anchor, pivot, anchoredPosition, size: [x, y]
//   Image   catchesPointer: bool
//   Text    text: text, fontSize: number, alignment: "Left" | "Center" | "Right",
//           richText, wordWrap, catchesPointer: bool
//   Button  interactable: bool
//   Slider  minimum, maximum, value: number, integersOnly, interactable: bool
// The file is checked whole (every node found, every type and field known and well typed)
// before anything is added, so a bad file adds nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"

namespace Tamsel {

class WindowUiComponents {
public:
    WindowUiComponents() = delete;

    // Adds the components of the side file of the packaged template at `resourcePath` to the
    // instance, which is deactivated first so that they are all in place before any of them
    // starts. No side file: nothing to add, true. A bad one: false, `error` says why.
    static bool Attach(Engine::GameObject& instance, const std::string& resourcePath, std::string& error);
    // The same from the side file's text.
    static bool AttachFrom(Engine::GameObject& instance, const std::string& sideFile, std::string& error);

    // An instance of the packaged template at `resourcePath` with its side file's components,
    // inactive, at the root of the scene for new objects; none when there is no such template
    // (`error` empty) or its side file is bad (`error` says why; nothing is left behind).
    static std::shared_ptr<Engine::GameObject> InstantiatePackaged(const std::string& resourcePath, std::string& error);
};

}  // namespace Tamsel
