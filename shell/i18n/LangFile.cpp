/*
 * Turns a language file's text into a key-to-text table: Parse does the work in one pass, and the
 * two named readers add only a callback that logs repeated keys to the engine console.
 */
#include "shell/i18n/LangFile.h"

#include "platform/engine/Console.h"
#include "shell/config/TextForms.h"

namespace Tamsel::LangFile {
namespace {

std::string Unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

}  // namespace

LangTable Parse(std::string_view text, const std::function<void(const std::string& key)>& onDuplicate) {
    LangTable table;
    text = TrimWhiteSpace(text);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string key(TrimWhiteSpace(line.substr(0, equals)));
        // Trimmed before unescaping, so a line feed written as backslash-n at either end of the
        // value survives.
        std::string value = Unescape(TrimWhiteSpace(line.substr(equals + 1)));
        // emplace leaves an existing entry alone; key is copied in, not moved, because onDuplicate
        // needs it afterwards.
        if (!table.emplace(key, std::move(value)).second && onDuplicate) onDuplicate(key);
    }
    return table;
}

LangTable ParseBaseLang(std::string_view text) {
    return Parse(text, [](const std::string& key) { Engine::Console::LogError(kBaseLangDuplicate + key); });
}

LangTable ParseForLauncher(std::string_view text) {
    return Parse(text, [](const std::string& key) { Engine::Console::LogError(kLauncherDuplicate + key); });
}

}  // namespace Tamsel::LangFile
