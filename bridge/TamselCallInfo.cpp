/*
 * Reads and writes the small JSON records exchanged with the host. Reading goes through
 * ParseHostJson and then checks each value's kind as it is copied into the record, so an error
 * ends the whole read and no partial list is returned. Writing puts the members out one by one in
 * a fixed order.
 */
#include "bridge/TamselCallInfo.h"

#include <nlohmann/json.hpp>

#include "bridge/HostJson.h"
#include "platform/tars/Errors.h"
#include "platform/tars/Json.h"

namespace Tamsel {

namespace {
// A member that is missing and one that is null both give no value, while an empty string stays a
// value of its own.
std::optional<std::string> OptionalText(const nlohmann::json& object, const char* member, const char* field) {
    const nlohmann::json* j = tamsel::tars::JsonMember(object, member);
    if (!j || j->is_null()) return std::nullopt;
    return tamsel::tars::JsonString(*j, field);
}
}  // namespace

// With title "A", type 1 and the other texts not set, this gives
// {"title":"A","content":null,"cancel":null,"confirm":null,"type":1}.
std::string TamselCallInfo::CommonAlertInfo::ToJson() const {
    std::string out;
    tamsel::tars::JsonWriter w(out);
    w.BeginObject();
    w.Key("title");
    w.String(title);
    w.Key("content");
    w.String(content);
    w.Key("cancel");
    w.String(cancel);
    w.Key("confirm");
    w.String(confirm);
    w.Key("type");
    w.Int(type);
    w.EndObject();
    return out;
}

TamselCallInfo::AudioVolumeInfos TamselCallInfo::AudioVolumeInfos::FromJson(std::string_view text) {
    AudioVolumeInfos infos;
    const nlohmann::json json = ParseHostJson(text);
    // No text, or the literal null, is no volumes.
    if (json.is_null()) return infos;
    tamsel::tars::JsonExpectObject(json, "AudioVolumeInfos");
    const nlohmann::json* list = tamsel::tars::JsonMember(json, "audioVolumeInfos");
    // A missing or null list counts as empty; a value of another kind goes on to the array check.
    if (!list || list->is_null()) return infos;
    const size_t count = tamsel::tars::JsonArraySize(*list, "AudioVolumeInfos.audioVolumeInfos");
    for (size_t i = 0; i < count; ++i) {
        const nlohmann::json& item = tamsel::tars::JsonArrayAt(*list, i);
        tamsel::tars::JsonExpectObject(item, "AudioVolumeInfo");
        AudioVolumeInfo info;
        // Only a missing member keeps the default 0. A null one is still handed to JsonInt32,
        // unlike the list above, where null counts as missing.
        if (const auto* j = tamsel::tars::JsonMember(item, "uid"))
            info.uid = tamsel::tars::JsonInt32(*j, "AudioVolumeInfo.uid");
        if (const auto* j = tamsel::tars::JsonMember(item, "volume")) {
            info.volume = tamsel::tars::JsonInt32(*j, "AudioVolumeInfo.volume");
        }
        infos.audioVolumeInfos.push_back(info);
    }
    return infos;
}

std::string TamselCallInfo::MusicItem::ToJson() const {
    std::string out;
    tamsel::tars::JsonWriter w(out);
    w.BeginObject();
    w.Key("id");
    w.String(id);
    w.Key("name");
    w.String(name);
    w.Key("path");
    w.String(path);
    w.Key("size");
    w.Int(size);
    w.EndObject();
    return out;
}

// Here the array is the top-level value, not a member of an object as with the volumes. No text or
// a null gives an empty list.
std::vector<TamselCallInfo::MusicItem> TamselCallInfo::MusicItem::ListFromJson(std::string_view text) {
    std::vector<MusicItem> items;
    const nlohmann::json json = ParseHostJson(text);
    if (json.is_null()) return items;
    const size_t count = tamsel::tars::JsonArraySize(json, "MusicItem list");
    for (size_t i = 0; i < count; ++i) {
        const nlohmann::json& j = tamsel::tars::JsonArrayAt(json, i);
        tamsel::tars::JsonExpectObject(j, "MusicItem");
        MusicItem item;
        item.id = OptionalText(j, "id", "MusicItem.id");
        item.name = OptionalText(j, "name", "MusicItem.name");
        item.path = OptionalText(j, "path", "MusicItem.path");
        // As with the volumes, only a missing size stays 0; the three texts above also accept
        // null.
        if (const auto* size = tamsel::tars::JsonMember(j, "size"))
            item.size = tamsel::tars::JsonInt32(*size, "MusicItem.size");
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace Tamsel
