/*
 * Prints a UI tree depth first, parents before children, by passing each child its parent's path
 * plus its own name.
 */
#include "shell/windows/WindowTree.h"

#include <iomanip>
#include <sstream>

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Tamsel {
namespace {

void WriteNode(std::ostream& out, const Engine::GameObject& node, const std::string& path, const std::string& indent) {
    out << indent << path;
    // Tests the node's own switch, so a child that is on below a switched-off parent is not
    // marked.
    if (!node.activeSelf()) out << " (inactive)";
    if (auto text = node.GetComponent<UI::Text>()) out << " text=\"" << text->text << "\"";
    if (auto slider = node.GetComponent<UI::Slider>()) {
        // A separate stream keeps the fixed two-decimal format from sticking to the caller's
        // stream.
        std::ostringstream value;
        value << std::fixed << std::setprecision(2) << slider->value();
        out << " slider=" << value.str();
    }
    if (node.GetComponent<UI::Button>()) out << " [button]";
    out << "\n";
    for (const auto& child : node.transform().childList()) WriteNode(out, *child, path + "/" + child->name(), indent);
}

}  // namespace

void WriteUiTree(std::ostream& out, const Engine::GameObject& root, const std::string& indent) {
    WriteNode(out, root, root.name(), indent);
}

}  // namespace Tamsel
