// The callback signatures and conversions that came with the types they take: each is
// registered under its name, a script function becomes the module's callback type, and one of
// another signature fails with the invalid-cast error when it is called.
#include "net/HttpRequest.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/engine/Engine.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Tween.h"
#include "platform/web/WebRequest.h"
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

}  // namespace
}  // namespace Tamsel::Testing
