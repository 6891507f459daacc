// The callback signatures and conversions that came with the types they take: each is
// registered under its name, a script function becomes the module's callback type, and one of
// another signature fails with the invalid-cast error when it is called.
#include "net/HttpRequest.h"
#include "platform/audio/AudioClip.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/engine/Engine.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Tween.h"
#include "platform/web/WebRequest.h"
#include "room/seats/ChairCfg.h"
#include "shell/scripthost/ContentValues.h"
#include "shell/scripthost/ScriptRegistrations.h"
#include "shell/scripthost/ScriptRoutine.h"
#include "tests/scriptapi/ScriptApiFixture.h"

namespace Tamsel::Testing {
namespace {

class SignaturesTest : public ScriptApiFixture {
protected:
    // The callback of type F made from the global `name`.
    template <class F>
    F Callback(const std::string& name) {
        lua_State* L = host->appdomain()->state();
        lua_getglobal(L, name.c_str());
        F callback = Script::Lua<F>::Get(L, -1);
        lua_pop(L, 1);
        return callback;
    }
};

TEST_F(SignaturesTest, SignaturesOfTheTypesThatCameLater) {
    Debug(R"(
        value = 0.25
        get = function() return value end
        set = function(v) value = v end
        done = function() finished = true end
        isClick = function(entry) return entry.eventID == 4 end
        onRequest = function(request, bytes) seen = request.url .. ' ' .. #bytes end
        onScene = function(ok, scene) loadedScene = tostring(ok) .. ' ' .. tostring(scene.Scene) end
        wrongGetter = Tamsel.Delegate("Action<Single>", set)
        steps = 0
        makeRoutine = function() return function() steps = 1 coroutine.yield() steps = 2 end end
        notARoutine = function() return 5 end
        badEnumerator = function() return {} end
    )");
    for (const char* name : {"Action<SpriteAtlas>", "Action<HttpRequest>", "Action<Boolean,SceneInstance>",
                             "Action<HttpRequest,Byte[]>", "Func<Entry,Boolean>", "Func<IEnumerator>",
                             "Action<AudioVolumeInfos>", "Action<ConnectStatus>", "Func<AudioVolumeInfo,Boolean>"}) {
        EXPECT_NE(Script::FindSignature(name), nullptr) << name;
        if (std::string(name).rfind("Action", 0) == 0 && std::string(name).find("Byte[]") == std::string::npos) {
            EXPECT_NE(FindEventSignature(name), nullptr) << name;
        }
    }

    // A tween driven by the scripts' getter and setter, with their completion.
    auto tween = UI::Tween::To(Callback<UI::Tween::Getter>("get"), Callback<UI::Tween::Setter>("set"), 1.0f, 0.1f);
    tween->OnComplete(Callback<std::function<void()>>("done"));
    Frames(6);
    EXPECT_EQ(Global("value"), "1.0");
    EXPECT_EQ(Global("finished"), "true");
    // A getter made from an action fails when it is called.
    auto wrong = Callback<UI::Tween::Getter>("wrongGetter");
    try {
        wrong();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("tweening library getter of a float"), std::string::npos) << e.what();
    }

    auto isClick = Callback<std::function<bool(std::shared_ptr<UI::PointerTrigger::Entry>)>>("isClick");
    auto entry = std::make_shared<UI::PointerTrigger::Entry>();
    EXPECT_TRUE(isClick(entry));
    entry->kind = UI::PointerTriggerKind::Drag;
    EXPECT_FALSE(isClick(entry));

    auto request = std::make_shared<HttpRequest>();
    request->webRequest = Web::WebRequest::Get("https://example.invalid/x");
    Callback<std::function<void(std::shared_ptr<HttpRequest>, std::vector<uint8_t>)>>("onRequest")(
        request, std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(Global("seen"), "https://example.invalid/x 3");

    Callback<std::function<void(bool, Catalog::SceneInstance)>>("onScene")(true, Catalog::SceneInstance{});
    EXPECT_EQ(Global("loadedScene"), "true nil");

    // A routine made by a script function, run by the engine; results that are no routine fail.
    using MakeRoutine = std::function<Engine::Routine()>;
    host->DoCoroutine(Callback<MakeRoutine>("makeRoutine")());
    EXPECT_EQ(Global("steps"), "1");
    Frames(1);
    EXPECT_EQ(Global("steps"), "2");
    for (const char* bad : {"notARoutine", "badEnumerator"}) {
        auto make = Callback<MakeRoutine>(bad);
        EXPECT_THROW(make(), std::exception) << bad;
    }
}

// Clips, seats and textures reach the scripts with their fields; the predicates over clips and
// seats are conversions, and one made from a function of another shape fails when called.
TEST_F(SignaturesTest, MediaAndSeatTypes) {
    Debug(R"(
        isLong = function(clip) return clip.length >= 1 and clip.channels == 2 end
        isHigh = function(chair) return chair.heightType == 1 and chair.name == "front" end
        onClip = function(clip) heard = clip.name .. " " .. clip.frequency .. " " .. clip.samples end
        onTexture = function(texture) seenTexture = tostring(texture) end
        wrongPredicate = Tamsel.Delegate("Action<Single>", function(v) end)
    )");
    for (const char* name : {"Action<AudioClip>", "Action<Texture>", "Action<RenderTexture>", "Action<AsyncOperation>",
                             "Func<ChairInfo,Boolean>", "Func<AudioClip,Boolean>"}) {
        EXPECT_NE(Script::FindSignature(name), nullptr) << name;
    }
    using ClipPredicate = std::function<bool(std::shared_ptr<Audio::AudioClip>)>;
    const auto stereo = Audio::AudioClip::Create("tone", 48000, 2, 44100);
    const auto mono = Audio::AudioClip::Create("blip", 100, 1, 8000);
    auto isLong = Callback<ClipPredicate>("isLong");
    EXPECT_TRUE(isLong(stereo));
    EXPECT_FALSE(isLong(mono));
    Callback<std::function<void(std::shared_ptr<Audio::AudioClip>)>>("onClip")(mono);
    EXPECT_EQ(Global("heard"), "blip 8000 100");
    Callback<std::function<void(std::shared_ptr<Engine::Texture>)>>("onTexture")(nullptr);
    EXPECT_EQ(Global("seenTexture"), "nil");

    auto chair = std::make_shared<ChairInfo>();
    chair->name = "front";
    chair->heightType = ChairHeightType::High;
    auto isHigh = Callback<std::function<bool(std::shared_ptr<ChairInfo>)>>("isHigh");
    EXPECT_TRUE(isHigh(chair));
    chair->heightType = ChairHeightType::Low;
    EXPECT_FALSE(isHigh(chair));

    auto wrong = Callback<ClipPredicate>("wrongPredicate");
    try {
        wrong(stereo);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("predicate over audio clips"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Tamsel::Testing
