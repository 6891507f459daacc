// tarsgen's lexer: IDL text to tokens, with the comment lines that stand right before each.
#pragma once

#include <string>
#include <vector>

namespace tarsgen {

struct Token {
    enum Kind { End, Ident, Number, String, Punct, Include } kind;
    std::string text;
    int line;
    std::vector<std::string> comment;  // comment lines right before this token
};

// The tokens of an IDL file, ending with an End token. `file` names the file in error lines.
std::vector<Token> Lex(std::string text, std::string file);

}  // namespace tarsgen
