// The records of the configuration tables. Plain structs whose fields start as the export
// tool's classes start (numbers 0, flags false, texts and lists none); VisitFields names each
// field in its stored order, for the asset reader, the fixture writer and the JSON form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/config/Vector3_Custom.h"

namespace Tamsel {

using TableText = std::optional<std::string>;  // none is distinct from ""
// List and entries are none separately: a TableList<TableText> can be none, be empty, or hold
// entries that are themselves none, so test both before reading a text.
template <class T>
using TableList = std::optional<std::vector<T>>;  // none is distinct from an empty list

// Room avatars' animation state names, one list per situation.
struct AudioRoomAniConfig {
    // The simple name that a table asset's class is matched by, so it has to keep the stored
    // spelling even if the struct is renamed.
    static constexpr const char* kClassName = "AudioRoomAniConfig";
    int32_t Id = 0;
    TableText Name;
    TableList<TableText> Stand_Basic_Idles, Stand_Idles, Runs, Hellos, Stand_Talks, LowChair_Basic_Idles,
        LowChair_Idles, LowChair_Talks, LowChair_GetUps, LowChair_SitDowns, Gift_Starts, Gift_Loops, Gift_Ends, Thanks,
        HighChair_Basic_Idles, HighChair_Idles, HighChair_Talks, HighChair_GetUps, HighChair_SitDowns;

    // Calls v once per field with the stored name and a pointer to member. No record is needed, so
    // a visitor that reads or writes one applies the pointer itself, as in record.*member. The
    // visitor has to accept each member type used here: int32_t, TableText and
    // TableList<TableText>. It is called as the same object throughout, so state it keeps carries
    // over from field to field.
    template <class V>
    static void VisitFields(V&& v) {
        using R = AudioRoomAniConfig;
        // A new field needs a line here at its stored position as well as its declaration. Without
        // the line, visitors never see it and it keeps its default, while operator== still
        // compares it.
        v("Id", &R::Id);
        v("Name", &R::Name);
        v("Stand_Basic_Idles", &R::Stand_Basic_Idles);
        v("Stand_Idles", &R::Stand_Idles);
        v("Runs", &R::Runs);
        v("Hellos", &R::Hellos);
        v("Stand_Talks", &R::Stand_Talks);
        v("LowChair_Basic_Idles", &R::LowChair_Basic_Idles);
        v("LowChair_Idles", &R::LowChair_Idles);
        v("LowChair_Talks", &R::LowChair_Talks);
        v("LowChair_GetUps", &R::LowChair_GetUps);
        v("LowChair_SitDowns", &R::LowChair_SitDowns);
        v("Gift_Starts", &R::Gift_Starts);
        v("Gift_Loops", &R::Gift_Loops);
        v("Gift_Ends", &R::Gift_Ends);
        v("Thanks", &R::Thanks);
        v("HighChair_Basic_Idles", &R::HighChair_Basic_Idles);
        v("HighChair_Idles", &R::HighChair_Idles);
        v("HighChair_Talks", &R::HighChair_Talks);
        v("HighChair_GetUps", &R::HighChair_GetUps);
        v("HighChair_SitDowns", &R::HighChair_SitDowns);
    }
    // The three columns of the export tool's console line.
    std::array<std::string, 3> AddColumns() const;
    // Compares member by member, so a record whose Hellos is none differs from one whose Hellos is
    // an empty list.
    bool operator==(const AudioRoomAniConfig&) const = default;
};

struct GiftEffectConfig {
    static constexpr const char* kClassName = "GiftEffectConfig";
    int32_t Id = 0;
    TableText Name;
    TableList<int32_t> BornEffects, FlyEffects, EndEffects;  // effect ids
    // Starts as none, which is not the same as an empty state name.
    TableText ReceviedAnimation;                             // an animation state name

    template <class V>
    static void VisitFields(V&& v) {
        using R = GiftEffectConfig;
        v("Id", &R::Id);
        v("Name", &R::Name);
        v("BornEffects", &R::BornEffects);
        v("FlyEffects", &R::FlyEffects);
        v("EndEffects", &R::EndEffects);
        // The string is the stored member name, and an asset without a member of exactly this
        // spelling does not fit the class.
        v("ReceviedAnimation", &R::ReceviedAnimation);
    }
    std::array<std::string, 3> AddColumns() const;
    bool operator==(const GiftEffectConfig&) const = default;
};

// AniCount, AniNames and Offsets are stored independently and nothing in the struct ties their
// lengths together. Check each list for none and for its own size before indexing it by a number
// taken from another.
struct PoseAniConfig {
    static constexpr const char* kClassName = "PoseAniConfig";
    int32_t Id = 0;
    TableText Name;
    TableText Icon;
    bool DynamicAni = false;
    int32_t AniCount = 0;
    bool IsCardAni = false;
    TableList<TableText> AniNames;
    bool UseCustomOffset = false;
    TableList<Vector3_Custom> Offsets;
    bool FriendshipUnlock = false;

    template <class V>
    static void VisitFields(V&& v) {
        using R = PoseAniConfig;
        v("Id", &R::Id);
        v("Name", &R::Name);
        v("Icon", &R::Icon);
        v("DynamicAni", &R::DynamicAni);
        v("AniCount", &R::AniCount);
        v("IsCardAni", &R::IsCardAni);
        v("AniNames", &R::AniNames);
        v("UseCustomOffset", &R::UseCustomOffset);
        v("Offsets", &R::Offsets);
        v("FriendshipUnlock", &R::FriendshipUnlock);
    }
    std::array<std::string, 3> AddColumns() const;
    bool operator==(const PoseAniConfig&) const = default;
};

struct SingleGiftEffectConfig {
    static constexpr const char* kClassName = "SingleGiftEffectConfig";
    int32_t Id = 0;
    TableText Name;
    TableText AssetPath;  // a content address
    float LifeTime = 0;
    float ActiveDelayTime = 0;
    // These lists and the two below are separate optionals, so one may be none or shorter while
    // another has entries.
    TableList<int32_t> FollowRigModes, AttachModes, ScaleWithAttachModes;
    TableList<TableText> AttachRigPaths;
    TableList<Vector3_Custom> AttachRigOffsets;

    template <class V>
    static void VisitFields(V&& v) {
        using R = SingleGiftEffectConfig;
        v("Id", &R::Id);
        v("Name", &R::Name);
        v("AssetPath", &R::AssetPath);
        v("LifeTime", &R::LifeTime);
        v("ActiveDelayTime", &R::ActiveDelayTime);
        v("FollowRigModes", &R::FollowRigModes);
        v("AttachModes", &R::AttachModes);
        v("ScaleWithAttachModes", &R::ScaleWithAttachModes);
        v("AttachRigPaths", &R::AttachRigPaths);
        v("AttachRigOffsets", &R::AttachRigOffsets);
    }
    std::array<std::string, 3> AddColumns() const;
    // The floats, including those inside AttachRigOffsets, are compared exactly: 0.5 equals only
    // 0.5, and a NaN makes a record unequal even to itself.
    bool operator==(const SingleGiftEffectConfig&) const = default;
};

// The records of the name maps: a name and the text it maps to.
template <const char* ClassName>
struct NameValueRecord {
    // The template argument does double duty: it supplies the stored class name and makes each
    // instantiation a type of its own, so a BodyParamName cannot be passed where a MiscConfig is
    // expected although their fields are the same.
    static constexpr const char* kClassName = ClassName;
    TableText Name;
    TableText Value;

    template <class V>
    static void VisitFields(V&& v) {
        v("Name", &NameValueRecord::Name);
        v("Value", &NameValueRecord::Value);
    }
    bool operator==(const NameValueRecord&) const = default;
};

// A string literal cannot be a template argument for a pointer parameter, hence these named
// arrays. Being inline, each has one address in the whole program, so an alias below names the
// same type in each source file that includes it.
inline constexpr char kBodyParamName[] = "BodyParamName";
inline constexpr char kClothBSName[] = "ClothBSName";
inline constexpr char kErrorCodeConfig[] = "ErrorCodeConfig";
inline constexpr char kFaceBSName[] = "FaceBSName";
inline constexpr char kMiscConfig[] = "MiscConfig";

using BodyParamName = NameValueRecord<kBodyParamName>;
using ClothBSName = NameValueRecord<kClothBSName>;
using ErrorCodeConfig = NameValueRecord<kErrorCodeConfig>;
using FaceBSName = NameValueRecord<kFaceBSName>;
using MiscConfig = NameValueRecord<kMiscConfig>;

}  // namespace Tamsel
