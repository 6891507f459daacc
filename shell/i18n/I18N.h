// The localisation service: text keys to the texts of the current app language. A lookup
// asks the current-language table, then the base table (the packaged base file, read before
// any content is downloaded), then the built-in key table while useFallbackLangKey is on,
// and else answers the key itself. Static, main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/i18n/CompositeFormat.h"
#include "shell/i18n/LangFile.h"

namespace Tamsel {

class I18N {
public:
    I18N() = delete;

    // The language codes of the whole module (file names, AppChannelConfig::Lang,
    // ResManager::Lang) are the member names.
    enum class LangType : int32_t { CN = 0, EN = 1, TC = 2, ID = 3, VN = 4 };

    // When true, Lang_Key::Keys() answers keys that neither table holds. Nothing sets it.
    static bool useFallbackLangKey;
    // The current app language. The scripts may write it; that changes nothing else.
    static LangType CurLang;

    static const LangTable& baseLangDic() { return baseLangDic_; }
    static const LangTable& langDic() { return langDic_; }

    // The text of the key (see above); an empty key is answered as it is.
    static std::string GetStr(std::string_view key);
    // The same for callers that may hold none (the scripts): none is answered with none.
    static std::optional<std::string> GetStrOrNone(const std::optional<std::string>& key);
    // GetStr(key) as a composite format of the values; an empty key is answered as it is.
    // Throws FormatException for a placeholder beyond the values.
    static std::string Format(std::string_view key, const std::vector<FormatArg>& values);
    // Whether a table holds the key (the built-in one only while useFallbackLangKey is on);
    // false for an empty key.
    static bool HasKey(std::string_view key);

    // The base table becomes the given table (none: a new empty one).
    static void InitBaseLang(std::optional<LangTable> table);
    // The current-language table becomes the given table (none: an empty one); the language
    // is AppChannelConfig::Lang read as a LangType name ignoring case, or CN (with a console
    // error) when it names none; the content loader is told its code.
    static void Init(std::optional<LangTable> table);
    // Loads "Assets/ExportConfigs/Lang_<code>.txt" straight from the content catalog,
    // waiting for it on the calling thread, and installs it. False (and nothing changed)
    // when it cannot be loaded.
    static bool ChangeLang(std::string_view targetLang);
    // The table of a language file's text; a repeated key is logged as an error.
    static LangTable ResolveLangText(std::string_view text);

    static const char* LangTypeName(LangType type);
    // The member of a name, compared ignoring ASCII case; none for anything else.
    static std::optional<LangType> ParseLangType(std::string_view name);

    // Empty tables, CN, fallback off (tests).
    static void ResetForTesting();

private:
    static LangTable baseLangDic_;
    static LangTable langDic_;
};

}  // namespace Tamsel
