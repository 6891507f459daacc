/*
 * Keeps hold of a label and a background material found among the children in Awake, and changes
 * them on request. Both lookups may fail; the setter concerned then does nothing.
 */
#include "room/render/MusicWallCtrl.h"

#include <algorithm>

#include "core/cipher/Utf8Text.h"
#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/mesh/Renderer.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, MusicWallCtrl& c) {
    r.Read("maxCharCount", c.maxCharCount);
    r.Read("preSongVoiceMatIntensity", c.preSongVoiceMatIntensity);
    r.Read("propertyId__VoiceInt", c.propertyId__VoiceInt);
}

namespace {
const Catalog::RegisterComponent<MusicWallCtrl> kMusicWall{"MusicWallCtrl"};

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
}  // namespace

MusicWallCtrl::~MusicWallCtrl() = default;

void MusicWallCtrl::Awake() {
    auto go = gameObject();
    if (auto songName = go->transform().Find("SongName")) songNameTMP = songName->GetComponent<Render::TextMeshPro>();
    if (auto bg = go->transform().Find("Bg")) {
        if (auto renderer = bg->GetComponent<Engine::Renderer>()) songVoiceMat = renderer->sharedMaterial();
    }
    // The glow starts at its playing strength and stays there until SetPlayState(false) is called.
    if (songVoiceMat) songVoiceMat->SetFloat(propertyId__VoiceInt, preSongVoiceMatIntensity);
}

std::string MusicWallCtrl::ShownName(const std::string& name, int maxCharCount) {
    // Only the part after the last dot goes: "a.b.mp3" becomes "a.b", and ".mp3" becomes an empty
    // name.
    const auto dot = name.rfind('.');
    const std::string rest = dot == std::string::npos ? name : name.substr(0, dot);
    const std::u16string units = Common::Utf8::ToUtf16(rest);
    const size_t limit = static_cast<size_t>(std::max(0, maxCharCount));
    // The dots come on top of the limit. With a limit of 10, ten units are shown whole, while
    // "Moonlight Sonata" has 16 and becomes "Moonlight ...", 13 units long.
    if (units.size() <= limit) return rest;
    size_t cut = limit;
    // A high surrogate as the last kept unit would lose its partner, so one unit fewer is kept.
    if (cut > 0 && IsHighSurrogate(units[cut - 1])) --cut;  // keep the pair whole: cut before it
    return Common::Utf8::FromUtf16(std::u16string_view(units).substr(0, cut)) + "...";
}

void MusicWallCtrl::SetMusicInfo(const std::string& name) {
    if (!Engine::IsAlive(songNameTMP)) return;
    songNameTMP->text = ShownName(name, maxCharCount);
}

void MusicWallCtrl::SetPlayState(bool isPlaying) {
    if (!songVoiceMat) return;
    songVoiceMat->SetFloat(propertyId__VoiceInt, isPlaying ? preSongVoiceMatIntensity : 0.0f);
}

}  // namespace Tamsel
