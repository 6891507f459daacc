// The room's music wall: the name of the song that plays, on the label of the child
// "SongName", and the glow of the wall's background (the shared material of the child "Bg")
// while music plays. The scripts call SetMusicInfo and SetPlayState.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/mesh/Material.h"
#include "platform/render/TextLabel.h"

namespace Tamsel {

class MusicWallCtrl : public Engine::Component {
public:
    ~MusicWallCtrl() override;

    // Longest name shown whole, in UTF-16 code units; a negative count counts as 0.
    int maxCharCount = 10;
    std::shared_ptr<Render::TextMeshPro> songNameTMP;
    std::shared_ptr<Engine::Material> songVoiceMat;
    float preSongVoiceMatIntensity = 0.552f;  // the glow while playing
    std::string propertyId__VoiceInt = "_VoiceInt";

    // Shows the name without its last extension, cut to maxCharCount code units with "..."
    // appended when longer; a cut never splits a surrogate pair (it moves before the pair).
    void SetMusicInfo(const std::string& name);
    // The glow on (playing) or off; the material is shared, so all its users change.
    void SetPlayState(bool isPlaying);

    // The text SetMusicInfo shows for a name.
    static std::string ShownName(const std::string& name, int maxCharCount);

protected:
    void Awake() override;
};

}  // namespace Tamsel
