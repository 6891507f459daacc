// tarsgen's parser: tokens to the records and enumerations of one IDL file.
#pragma once

#include <string>
#include <vector>

#include "tools/tarsgen/Lexer.h"
#include "tools/tarsgen/Model.h"

namespace tarsgen {

// Fills `file` (whose path names it in error lines) from its tokens; the quoted names of its
// #include lines go to `rawIncludes` as written.
void Parse(std::vector<Token> tokens, IdlFile& file, std::vector<std::string>& rawIncludes);

}  // namespace tarsgen
