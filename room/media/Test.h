// The encoder's demonstration component: on its first run it copies the packaged file
// "testWav.wav" into the persistent data folder and then, on each click of its button,
// converts that copy to "testMp3.mp3" with the LAME preset typed into its input field (128
// when empty) and plays the result on the sound source of its object. Nothing in the module
// creates it.
//
// Test reads its addresses through Load, the web layer's requests by default. The packaged
// file's address keeps the form of a file inside the Android package
// ("jar:file://{data path}!/assets/{name}"); HeadlessTest points it at a folder on disk instead.
#pragma once

#include <memory>
#include <string>

#include "platform/delegate/Delegate.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "room/media/AddressLoad.h"

namespace Tamsel {

class Test : public Engine::Component {
public:
    // The input field holding the LAME preset number, and the button that starts a conversion.
    std::shared_ptr<UI::InputField> input;
    std::shared_ptr<UI::Button> button;

    // The application's data folder and its persistent data folder; the host sets them.
    static inline std::string dataPath = ".";
    static inline std::string persistentDataPath = ".";

    // Converts the WAV file to an MP3 file with a LAME preset; the files are closed also when
    // the conversion fails, and the failure goes to the caller.
    static void WaveToMP3(const std::string& waveFileName, const std::string& mp3FileName, int bitRate);
    // The address of a packaged file.
    virtual std::string GetFileStreamingAssetsPath(const std::string& path);
    // Loads the MP3 file at `path` as a clip and plays it on the object's sound source; a file
    // that does not exist, or a load error, ends the routine without a word.
    Engine::Routine PlayMp3(std::string path);

    // What a click does: the conversion with the field's preset, then PlayMp3. Text that is
    // not a whole number throws std::invalid_argument (std::out_of_range past an int) and
    // converts nothing.
    void OnButtonClick();

protected:
    void Start() override;
    // Takes the click listener off the button, which may outlive the component.
    void OnDestroy() override;
    // Starts reading an address.
    virtual std::shared_ptr<AddressLoad> Load(const std::string& address);

private:
    Engine::Routine CopyPackagedWav();
    Common::Action ClickListener();
};

// A whole number as the platform parses one: optional blanks around an optional sign and
// decimal digits, within an int.
int ParseWholeNumber(const std::string& text);

}  // namespace Tamsel
