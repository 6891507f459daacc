// Localisation for the scripts: Tamsel.I18N.GetStr(key), Format(key, ...), HasKey(key),
// ChangeLang(code), CurLang (read and write, a LangType value) and the LangType members.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/i18n/I18N.h"
#include "shell/scriptapi/ScriptApiBindings.h"
#include "shell/scriptapi/ScriptApiSupport.h"

namespace Tamsel::ScriptApi {
namespace {

using Script::Lua;

// A value of a format as its default text: numbers as numbers (3, 1.5), flags as True and
// False, nil as "", anything else as the scripts' own text of it.
FormatArg ArgAt(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNIL: return FormatArg(nullptr);
        case LUA_TBOOLEAN: return FormatArg(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            if (lua_isinteger(L, index)) return FormatArg(static_cast<int64_t>(lua_tointeger(L, index)));
            return FormatArg(static_cast<double>(lua_tonumber(L, index)));
        default: {
            std::string text = luaL_tolstring(L, index, nullptr);
            lua_pop(L, 1);
            return FormatArg(std::move(text));
        }
    }
}

// I18N.Format(key, ...): none is answered with none; a placeholder beyond the values raises.
int Format(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushnil(L);
        return 1;
    }
    const std::string key = Lua<std::string>::Get(L, 1);
    std::vector<FormatArg> values;
    for (int i = 2; i <= lua_gettop(L); ++i) values.push_back(ArgAt(L, i));
    return Script::Guarded(L, [&] {
        Lua<std::string>::Push(L, I18N::Format(key, values));
        return 1;
    });
}

}  // namespace

void BindI18N(lua_State* L, ScriptHolds&) {
    Script::ClassBuilder<I18N>(L, "Tamsel.I18N")
        .Static("GetStr", [](std::optional<std::string> key) { return I18N::GetStrOrNone(key); })
        .StaticRaw("Format", Format)
        .Static("HasKey", [](std::optional<std::string> key) { return key && I18N::HasKey(*key); })
        .Static("ChangeLang", [](std::string code) { return I18N::ChangeLang(code); })
        .StaticGetter("CurLang", [] { return static_cast<int32_t>(I18N::CurLang); })
        .StaticSetter("CurLang", [](int32_t value) {
            const auto lang = static_cast<I18N::LangType>(value);
            if (*I18N::LangTypeName(lang) == '\0')
                throw std::invalid_argument("CurLang: " + std::to_string(value) + " is no LangType");
            I18N::CurLang = lang;
        });
    SetEnumTable(L, "Tamsel.I18N.LangType",
                 {{"CN", static_cast<int>(I18N::LangType::CN)},
                  {"EN", static_cast<int>(I18N::LangType::EN)},
                  {"TC", static_cast<int>(I18N::LangType::TC)},
                  {"ID", static_cast<int>(I18N::LangType::ID)},
                  {"VN", static_cast<int>(I18N::LangType::VN)}});
}

}  // namespace Tamsel::ScriptApi
