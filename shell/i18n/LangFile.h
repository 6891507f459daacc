// The line rules of the language files: the whole text trimmed, split at line feeds; a line
// with "=" gives the trimmed text before the first "=" as its key and the trimmed rest, with
// every backslash-n turned into a line feed, as its value; lines without "=" are skipped; a
// key met again keeps its first value and is reported.
//
// Three readers use these rules and report a repeated key each in their own way: the
// localisation service (an error through the logger), the start-up's packaged base texts
// and the development launcher (engine console errors).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Tamsel {

using LangTable = std::unordered_map<std::string, std::string>;

namespace LangFile {

inline constexpr const char* kResolveDuplicate = "多语言解析错误：已经包含了相同的key:";
inline constexpr const char* kBaseLangDuplicate = "基础语言配置：已经包含相同的key:";
inline constexpr const char* kLauncherDuplicate = "已经包含相同的key:";

// The table of a text by the line rules; onDuplicate gets each repeated key.
LangTable Parse(std::string_view text, const std::function<void(const std::string& key)>& onDuplicate);

// The packaged base texts as the start-up reads them: a repeated key is an engine console
// error kBaseLangDuplicate + key.
LangTable ParseBaseLang(std::string_view text);

// A language table as the development launcher reads it: a repeated key is an engine
// console error kLauncherDuplicate + key.
LangTable ParseForLauncher(std::string_view text);

}  // namespace LangFile
}  // namespace Tamsel
