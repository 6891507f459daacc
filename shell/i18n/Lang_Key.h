// The built-in key table: 232 text keys with their Chinese texts. It answers a lookup only
// while I18N::useFallbackLangKey is on, which nothing in the module sets.
#pragma once

#include <string>
#include <unordered_map>

namespace Tamsel {

class Lang_Key {
public:
    Lang_Key() = delete;
    // Built on first use and never changed.
    static const std::unordered_map<std::string, std::string>& Keys();
};

}  // namespace Tamsel
