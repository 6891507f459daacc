/*
 * Turns IDL text into tokens in one pass from left to right. Run skips white space, gathers line
 * comments, drops block comments and then cuts one token by its first character. The position i_
 * and the line number line_ move forward together, so that tokens and error messages carry the
 * right line. Text that fits no token ends the run through Error.
 */
#include "tools/tarsgen/Lexer.h"

#include <cctype>
#include <cstring>

#include "tools/tarsgen/Model.h"

namespace tarsgen {
namespace {

class Lexer {
public:
    Lexer(std::string text, std::string file) : s_(std::move(text)), file_(std::move(file)) {}

    std::vector<Token> Run() {
        std::vector<Token> out;
        // Line comments waiting for the next token. Blank lines and block comments do not clear
        // them.
        std::vector<std::string> comment;
        for (;;) {
            SkipSpace();
            if (i_ >= s_.size()) break;
            const char c = s_[i_];
            if (c == '/' && Peek(1) == '/') {
                size_t e = s_.find('\n', i_);
                if (e == std::string::npos) e = s_.size();
                std::string line = s_.substr(i_ + 2, e - i_ - 2);
                if (!line.empty() && line[0] == ' ') line.erase(0, 1);
                comment.push_back(line);
                // Stops on the line break instead of behind it, so that SkipSpace counts the line.
                i_ = e;
                continue;
            }
            if (c == '/' && Peek(1) == '*') {
                const size_t e = s_.find("*/", i_ + 2);
                if (e == std::string::npos) Error("unterminated comment");
                // Block comments are stepped over without SkipSpace, so their line breaks are
                // counted here. An unterminated one is reported before this, with the line where
                // it starts.
                for (size_t k = i_; k < e; ++k) line_ += s_[k] == '\n';
                i_ = e + 2;
                continue;
            }
            // Hands the gathered comment lines to this token; the clear below gives the next token
            // an empty list to start from.
            Token t{Token::End, "", line_, std::move(comment)};
            comment.clear();
            if (c == '#') {
                size_t j = i_ + 1;
                while (j < s_.size() && std::isalpha(static_cast<unsigned char>(s_[j]))) ++j;
                // The word must follow the # directly. The token carries no text; a quoted file
                // name behind it becomes a String token of its own.
                if (s_.substr(i_ + 1, j - i_ - 1) != "include") Error("unknown directive");
                t.kind = Token::Include;
                i_ = j;
            } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                size_t j = i_;
                while (j < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[j])) || s_[j] == '_')) ++j;
                t.kind = Token::Ident;
                t.text = s_.substr(i_, j - i_);
                i_ = j;
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                // Letters are taken as well, so 0x1F is one token. A minus sign comes before it as
                // a separate Punct token.
                size_t j = i_;
                while (j < s_.size() && std::isalnum(static_cast<unsigned char>(s_[j]))) ++j;
                t.kind = Token::Number;
                t.text = s_.substr(i_, j - i_);
                i_ = j;
            } else if (c == '"') {
                const size_t e = s_.find('"', i_ + 1);
                // A string has to close on its own line. With no further line break find gives
                // npos, which is never below e, so the last line passes. Backslashes have no
                // special meaning.
                if (e == std::string::npos || s_.find('\n', i_) < e) Error("unterminated string");
                t.kind = Token::String;
                t.text = s_.substr(i_ + 1, e - i_ - 1);
                i_ = e + 1;
            } else if (std::strchr("{}<>;,=-", c)) {
                t.kind = Token::Punct;
                t.text = std::string(1, c);
                ++i_;
            } else {
                Error(std::string("unexpected character '") + c + "'");
            }
            out.push_back(std::move(t));
        }
        out.push_back(Token{Token::End, "", line_, {}});
        return out;
    }

private:
    char Peek(size_t k) const { return i_ + k < s_.size() ? s_[i_ + k] : '\0'; }
    void SkipSpace() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) {
            if (s_[i_] == '\n') ++line_;
            ++i_;
        }
    }
    [[noreturn]] void Error(const std::string& what) { Die(file_ + ":" + std::to_string(line_) + ": " + what); }

    std::string s_;
    std::string file_;
    size_t i_ = 0;
    int line_ = 1;
};
}  // namespace

std::vector<Token> Lex(std::string text, std::string file) { return Lexer(std::move(text), std::move(file)).Run(); }

}  // namespace tarsgen
