/*
 * Answers text keys from in-memory tables and switches the language at run time. The base table
 * and the current-language table are replaced whole, not merged, by InitBaseLang and Init.
 * ChangeLang ties the parts together: it loads the language's file, writes the code to
 * AppChannelConfig::Lang, parses the text and hands the table to Init, which reads that code back,
 * sets CurLang and tells ResManager.
 */
#include "shell/i18n/I18N.h"

#include <array>

#include "core/cipher/Utf8Text.h"
#include "core/content/ResManager.h"
#include "core/log/UnityLogHelper.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Console.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/config/ConfigPathDefines.h"
#include "shell/config/TextForms.h"
#include "shell/i18n/Lang_Key.h"

namespace Tamsel {

bool I18N::useFallbackLangKey = false;
I18N::LangType I18N::CurLang = I18N::LangType::CN;
LangTable I18N::baseLangDic_;
LangTable I18N::langDic_;

namespace {

using Common::UnityLogHelper;

// Indexed by LangType's value, so the order must match the enum; a new language needs its name
// here at the same position.
constexpr std::array<const char*, 5> kLangNames{"CN", "EN", "TC", "ID", "VN"};

// The pointer goes into the table and holds only until that table is replaced or cleared. An entry
// with an empty text is found, unlike a missing key.
const std::string* Lookup(const LangTable& table, std::string_view key) {
    const auto it = table.find(std::string(key));
    return it == table.end() ? nullptr : &it->second;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string I18N::GetStr(std::string_view key) {
    if (key.empty()) return std::string(key);
    if (const std::string* text = Lookup(langDic_, key)) return *text;
    if (const std::string* text = Lookup(baseLangDic_, key)) return *text;
    if (useFallbackLangKey) {
        if (const std::string* text = Lookup(Lang_Key::Keys(), key)) return *text;
    }
    return std::string(key);
}

std::optional<std::string> I18N::GetStrOrNone(const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    return GetStr(*key);
}

std::string I18N::Format(std::string_view key, const std::vector<FormatArg>& values) {
    if (key.empty()) return std::string(key);
    // A key found nowhere comes back from GetStr as its own text, so any braces in it are read as
    // placeholders too.
    return FormatComposite(GetStr(key), values);
}

bool I18N::HasKey(std::string_view key) {
    if (key.empty()) return false;
    if (Lookup(langDic_, key) || Lookup(baseLangDic_, key)) return true;
    return useFallbackLangKey && Lookup(Lang_Key::Keys(), key);
}

void I18N::InitBaseLang(std::optional<LangTable> table) { baseLangDic_ = table ? std::move(*table) : LangTable{}; }

void I18N::Init(std::optional<LangTable> table) {
    std::optional<LangType> lang = ParseLangType(AppChannelConfig::Lang);
    if (!lang) {
        Engine::Console::LogError(AppChannelConfig::Lang + " Cannot parse to LangType!!");
        lang = LangType::CN;
    }
    CurLang = *lang;
    langDic_ = table ? std::move(*table) : LangTable{};
    // The loader gets the enum's name and not the configured spelling: "en" parses to EN and is
    // passed on as "EN".
    Common::ResManager::set_Lang(LangTypeName(CurLang));
}

bool I18N::ChangeLang(std::string_view targetLang) {
    const std::string address =
        JoinPath(ConfigPathDefines::CONFIG_EXPORT_PATH, "Lang_" + std::string(targetLang) + ".txt");
    auto& catalog = Catalog::ContentCatalog::Instance();
    Catalog::LocationList locations;
    Catalog::AsyncOperationHandle<std::shared_ptr<Catalog::TextAsset>> load;
    if (catalog.Locate(address, Catalog::TextAsset::kTypeName, locations) && !locations.empty()) {
        load = catalog.LoadAssetAsync<Catalog::TextAsset>(locations.front());
    } else {
        // A missing address gets an operation that has already failed, so that both cases share
        // the wait, the status check and the release below.
        load = catalog.resourceManager().CreateCompletedOperationWithException<std::shared_ptr<Catalog::TextAsset>>(
            nullptr, Catalog::ContentCatalog::InvalidKeyError(address, Catalog::TextAsset::kTypeName));
    }
    const std::shared_ptr<Catalog::TextAsset> asset = load->WaitForCompletion();
    if (load->Status() != Catalog::AsyncOperationStatus::Succeeded || !asset) {
        UnityLogHelper::Error("加载多语言配置失败，path:" + address);
        catalog.Release(load);
        return false;
    }
    // Must be written before Init, which takes the language from here and would otherwise keep the
    // old one. It is reached only after a successful load, so a failed one leaves the old code in
    // place.
    AppChannelConfig::Lang = std::string(targetLang);
    const std::string& bytes = asset->bytes();
    const std::string text = Common::Utf8::FromBytesWithByteOrderMark(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    Init(ResolveLangText(text));
    catalog.Release(load);
    UnityLogHelper::Info("成功加载多语言:" + std::string(targetLang));
    return true;
}

LangTable I18N::ResolveLangText(std::string_view text) {
    return LangFile::Parse(text,
                           [](const std::string& key) { UnityLogHelper::Error(LangFile::kResolveDuplicate + key); });
}

const char* I18N::LangTypeName(LangType type) {
    const auto index = static_cast<size_t>(type);
    // A value outside the enum, which a script could write to CurLang, gives an empty text instead
    // of reading past the array; a negative one becomes a huge size_t and fails the same test.
    return index < kLangNames.size() ? kLangNames[index] : "";
}

std::optional<I18N::LangType> I18N::ParseLangType(std::string_view name) {
    for (size_t i = 0; i < kLangNames.size(); ++i) {
        if (EqualsIgnoringCase(name, kLangNames[i])) return static_cast<LangType>(i);
    }
    return std::nullopt;
}

void I18N::ResetForTesting() {
    useFallbackLangKey = false;
    CurLang = LangType::CN;
    baseLangDic_.clear();
    langDic_.clear();
}

}  // namespace Tamsel
