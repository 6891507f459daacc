// A window's UI tree as text, one node a line: its path from the root, "(inactive)" for a
// node switched off, its text, its slider value and "[button]" for a button.
//
//   Window_CommonLoading/Value text="42%"
//   Window_CommonLoading/Value2 (inactive) text=""
#pragma once

#include <ostream>
#include <string>

#include "platform/engine/GameObject.h"

namespace Tamsel {

void WriteUiTree(std::ostream& out, const Engine::GameObject& root, const std::string& indent = "");

}  // namespace Tamsel
