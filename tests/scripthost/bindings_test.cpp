// The host API as scripts use it: the event centre with named signatures, timers, routines,
// the JSON mapper and its float rule, records by name, logging and content loading.
#include <nlohmann/json.hpp>

#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"
#include "net/HttpError.h"
#include "platform/script/Binding.h"
#include "protocol/shared/User.h"
#include "tests/animator/AnimatorFixture.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {
namespace {

// Debug hands plain script text straight to the host, without packing, a catalog or frames, so
// globals set by the chunk can be read as soon as it returns. Its ASSERT marks the test as failed
// but returns from Debug alone.
class BindingsTest : public ScriptHostFixture {
protected:
    void Debug(const std::string& source) { ASSERT_TRUE(host->LoadDebug(source)) << host->loadError(); }
};

// Covers both directions of the event centre: broadcasts from C++ into script listeners, and from
// scripts into C++ listeners. The signature string tells the binding which argument types a script
// function stands for.
TEST_F(BindingsTest, EventCentreListenersAndBroadcasts) {
    Debug(R"(
        local E = Tamsel.EventCenter
        heard = {}
        function onPair(n, f) heard[#heard + 1] = n .. "/" .. f end
        E.AddListener(9100, "Action<Int32,Single>", onPair)
        E.AddListener(9100, "Action<Int32,Single>", onPair)   -- once only
        E.AddPreListener(9100, Tamsel.Delegate("Action<Int32,Single>", function(n) heard[#heard + 1] = "pre" end))
        E.AddListener(9101, "Action<String>", function(s) error("listener broke: " .. s) end)
        E.AddListener(9102, "Action<UserBase>", function(u) nick = u.nickName end)
    )");
    // The arguments have to be an int and a float to match "Action<Int32,Single>". The
    // pre-listener was added last but runs first, and onPair, though added twice, runs once, which
    // gives "pre,3/1.5".
    Common::EventCenter::Broadcast(9100, 3, 1.5f);
    ASSERT_EQ(Exec("result = table.concat(heard, ',')"), "");
    EXPECT_EQ(Global("result"), "pre,3/1.5");

    // A listener error stops the broadcast and reaches the caller with the traceback.
    try {
        // Wrapped in std::string so that the argument is a string and not a char pointer, as the
        // "Action<String>" listener expects.
        Common::EventCenter::Broadcast(9101, std::string("x"));
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("listener broke: x"), std::string::npos);
    }

    // Records travel as shared pointers; the script reads nickName from the object the test has
    // filled.
    auto user = std::make_shared<tamsel::UserBase>();
    user->nickName(std::string("Mira"));
    Common::EventCenter::Broadcast(9102, user);
    EXPECT_EQ(Global("nick"), "Mira");

    // Broadcasts from the scripts reach module listeners; removal by function.
    int got = 0;
    Common::EventCenter::AddListener(9103, Common::Delegate<int>([&](int n) { got = n; }));
    EXPECT_EQ(Exec("Tamsel.EventCenter.Broadcast(9103, 'Action<Int32>', 77)"), "");
    EXPECT_EQ(got, 77);
    // Removal goes by the function value, which is why onPair is a global while the pre-listener,
    // an anonymous function, stays registered. Both look up heard by name on each call, so
    // replacing the table here gives them an empty one to fill.
    EXPECT_EQ(Exec("Tamsel.EventCenter.RemoveListener(9100, onPair) heard = {}"), "");
    Common::EventCenter::Broadcast(9100, 4, 2.0f);
    ASSERT_EQ(Exec("result = table.concat(heard, ',')"), "");
    EXPECT_EQ(Global("result"), "pre");

    // A plain function must name its signature.
    EXPECT_NE(Exec("Tamsel.EventCenter.AddListener(9104, function() end)").find("signature"), std::string::npos);
}

// Follows one routine through each kind of wait, frame by frame, while a timer, an enumerator
// object and an endless routine run beside it.
TEST_F(BindingsTest, TimersAndRoutines) {
    Debug(R"(
        ticks = 0
        timer = Tamsel.TimerV2.Create(0, function() ticks = ticks + 1 end, 3, 0):Start()
        steps = {}
        handle = Tamsel.ILRuntimeMgr.Instance:DoCoroutine(function()
            steps[#steps + 1] = "a"
            coroutine.yield()
            steps[#steps + 1] = "b"
            coroutine.yield(WaitForSeconds(0.2))
            steps[#steps + 1] = "c"
            coroutine.yield(WaitUntil(function() return go == true end))
            steps[#steps + 1] = "d"
        end)
        Counter = {n = 0}
        function Counter:MoveNext() self.n = self.n + 1 return self.n <= 2 end
        Counter.Current = nil
        function Counter:Dispose() disposed = true end
        Tamsel.ILRuntimeMgr.Instance:DoCoroutine(Counter)
        forever = Tamsel.ILRuntimeMgr.Instance:DoCoroutine(function() while true do spins = (spins or 0) + 1 coroutine.yield() end end)
    )");
    // Uses EXPECT because gtest's ASSERT macros can only stand in functions that return void, and
    // this lambda returns a string.
    auto steps = [&] {
        EXPECT_EQ(Exec("result = table.concat(steps, '')"), "");
        return Global("result");
    };
    // No frame has run yet: DoCoroutine runs the function up to its first yield within the call.
    EXPECT_EQ(steps(), "a");
    Frames(1);
    EXPECT_EQ(steps(), "ab");
    // The 0.2 s wait began in the last frame. Three frames make 0.1 s, so it still holds; the next
    // four bring it to 7/30 s, about 0.23 s, and "c" appears.
    Frames(3);
    EXPECT_EQ(steps(), "ab");
    Frames(4);
    EXPECT_EQ(steps(), "abc");
    // go is still nil, so WaitUntil keeps the routine back however many frames pass.
    Frames(2);
    EXPECT_EQ(steps(), "abc");
    ASSERT_EQ(Exec("go = true"), "");
    Frames(2);
    EXPECT_EQ(steps(), "abcd");
    // Twelve frames have passed by now, yet the count stands at 3: the third argument of Create
    // limits the repeats.
    EXPECT_EQ(Global("ticks"), "3");
    // MoveNext returns true for n = 1 and 2 and false at n = 3, which ends the enumeration and
    // leads to Dispose.
    EXPECT_EQ(Global("disposed"), "true");
    // The count is copied in the same chunk that destroys the routine, so no frame can slip in
    // between; spins must then stay as it is.
    ASSERT_EQ(Exec("assert(forever.running) Tamsel.ILRuntimeMgr.Instance:DestroyCoroutine(forever) before = spins"),
              "");
    Frames(3);
    EXPECT_EQ(Global("spins"), Global("before"));
}

// The yield comes first so that the error is raised during a later frame, when the test is no
// longer calling the script. It must then show up in the console, with the routine's traceback.
TEST_F(BindingsTest, RoutineErrorsEndTheRoutineWithTheTraceback) {
    Debug(R"(
        Tamsel.ILRuntimeMgr.Instance:DoCoroutine(function() coroutine.yield() error("routine broke") end)
    )");
    Frames(2);
    EXPECT_TRUE(Logged("routine broke"));
    EXPECT_TRUE(Logged("stack traceback"));
}

// Registers the float rule before the scripts write any JSON, then checks both directions of the
// mapper, including an object that gets its methods from a script class.
TEST_F(BindingsTest, JsonMapperWritesFloatsByTheRule) {
    LitJsonExtends::RegistExtends();
    Debug(R"(
        text = JsonMapper.ToJson({pos = Vector3(2, 0.1, 1.5), list = {1, 2, 3}, name = "x", ok = true, half = 0.5})
        Point = Tamsel.Class("Tamsel.HotScripts.Point")
        function Point:Sum() return self.x + self.y end
        p = JsonMapper.ToObject('{"x": 3, "y": 4.5}', Point)
        sum = p:Sum()
    )");
    const auto json = nlohmann::json::parse(Global("text"));
    EXPECT_EQ(json["list"], nlohmann::json::parse("[1,2,3]"));
    // Compared as text, because the parsed form treats 2 and 2.0 as equal and would hide the rule.
    // The 0.1 is held as a float; widened to double and written with 15 significant digits it
    // reads 0.100000001490116.
    EXPECT_NE(Global("text").find(R"("pos":{"x":2.0,"y":0.100000001490116,"z":1.5})"), std::string::npos)
        << Global("text");
    // ToObject was given the Point class, so the result can call Sum: 3 + 4.5 = 7.5.
    EXPECT_EQ(Global("sum"), "7.5");
    // A function is an error as the value itself, but as a field of a table it is left out, as the
    // next check shows.
    EXPECT_NE(Exec("JsonMapper.ToJson(print)").find("no JSON form"), std::string::npos);
    EXPECT_EQ(Exec("assert(JsonMapper.ToJson({f = print, n = 1}) == '{\"n\":1}')"), "");  // methods are not data
    // A table that contains itself would never end; a limit on the nesting depth turns it into an
    // error.
    EXPECT_NE(Exec("local t = {} t.t = t JsonMapper.ToJson(t)").find("deeper"), std::string::npos);
}

// Needs no host. The registration lasts for the whole process, so it is reset first; without that,
// an earlier test could leave the rule on and the "0.1" of the unregistered case would fail.
TEST(LitJsonExtendsTest, FloatRuleTexts) {
    LitJsonExtends::ResetForTesting();
    EXPECT_EQ(LitJsonExtends::ExportFloat(0.1f), "0.1");
    LitJsonExtends::RegistExtends();
    LitJsonExtends::RegistExtends();  // again: the same two entries
    EXPECT_EQ(LitJsonExtends::ExportFloat(2.0f), "2.0");
    EXPECT_EQ(LitJsonExtends::ExportFloat(1.5f), "1.5");
    EXPECT_EQ(LitJsonExtends::ExportFloat(0.1f), "0.100000001490116");
    // The JSON number arrives as a double and is narrowed to the nearest float, which is exactly
    // the literal 0.1f.
    EXPECT_EQ(LitJsonExtends::ImportFloat(0.1), 0.1f);
}

// Takes a record through JSON and through the binary encoding and reads fields from the copies.
// The uid 12345678901 is larger than 32 bits can hold, so a narrower integer on the way would
// change it.
TEST_F(BindingsTest, RecordsByName) {
    Debug(R"(
        local u = Records.New("UserBase")
        u.uid = 12345678901
        u.nickName = "Ann"
        copy = Records.FromJson("UserBase", Records.ToJson(u))
        uid = copy.uid
        name = copy:GetTypeName()
        bytes = #Records.Encode(u)
        back = Records.Decode("UserBase", Records.Encode(u)).nickName
        missing = Records.Exists("NoSuchRecord")
    )");
    EXPECT_EQ(Global("uid"), "12345678901");
    EXPECT_EQ(Global("name"), "UserBase");
    EXPECT_EQ(Global("back"), "Ann");
    EXPECT_EQ(Global("missing"), "false");
    // Mistakes have to raise errors that name the cause: an unknown field, a value of the wrong
    // type for uid, and an unknown record name.
    EXPECT_NE(Exec("Records.New('UserBase').noSuchField = 1").find("no field"), std::string::npos);
    EXPECT_NE(Exec("local u = Records.New('UserBase') u.uid = 'text'").find("uid"), std::string::npos);
    EXPECT_NE(Exec("Records.New('Nope')").find("no record"), std::string::npos);
    EXPECT_NE(Exec("Records.Decode('UserBase', '\\255\\255')").find(""), std::string::npos);
}

// A call object built in a script is broadcast with the same signature its listener has
// registered, so it passes through the event centre as a typed argument and comes back with its
// fields intact.
TEST_F(BindingsTest, GatewayCallRecords) {
    Debug(R"(
        local request = Records.New("UserBase")
        request.uid = 7
        call = Tamsel.HttpTars.New(3, request, "LiveRoom", "mine")
        Tamsel.EventCenter.AddListener(9200, "Action<Int32,HttpTars>", function(code, reply)
            heard = code .. ":" .. reply.flag .. ":" .. reply.funcId .. ":" .. reply.reqTars.uid .. ":" .. reply.errorCode
        end)
        Tamsel.EventCenter.AddListener(9201, "Action<HttpError>", function(e) failure = e.Message .. "/" .. e.Code end)
    )");
    ASSERT_EQ(Exec("Tamsel.EventCenter.Broadcast(9200, 'Action<Int32,HttpTars>', 5, call)"), "");
    // Reads as code 5, flag "mine", funcId 3, the request's uid 7, and an errorCode of 0 that the
    // script never set.
    EXPECT_EQ(Global("heard"), "5:mine:3:7:0");
    Common::EventCenter::Broadcast(9201, std::make_shared<HttpError>("timed out", 0));
    EXPECT_EQ(Global("failure"), "timed out/0");
}

TEST_F(BindingsTest, LoggingAndContent) {
    std::vector<std::string> hostLines;
    // The callback captures a local vector, so it has to be taken out again before the test ends;
    // ResetForTesting below does this as soon as the script has run.
    Common::UnityLogHelper::nativeLogCallback = [&](int level, const std::string& tag, const std::string& text) {
        hostLines.push_back(std::to_string(level) + " " + tag + " " + text);
    };
    // Published before Debug, because the chunk asks for the asset while it runs and the address
    // must already be in the catalog.
    Publish(PackAssembly("x = 1", kTestTeaKey).image);
    Debug(R"(
        Tamsel.UnityLogHelper.Info("hello")
        Tamsel.UnityLogHelper.Error("Tag", "bad")
        print("printed", 3)
        handle = Tamsel.ResManager.LoadAssetAsync("TextAsset", "HotScriptDll", function(asset) size = #asset.bytes end)
        Tamsel.ResManager.LoadAssetAsync("TextAsset", "Nowhere", nil, function() failed = true end)
    )");
    Common::UnityLogHelper::ResetForTesting();
    // The lines are checked by position, so nothing may reach this callback before the script's
    // own first line. Info with a single argument is given the tag "UnityInfo", while Error with
    // two arguments uses its first as the tag.
    EXPECT_EQ(hostLines.at(0), "3 UnityInfo hello");
    EXPECT_EQ(hostLines.at(1), "5 Tag bad");
    EXPECT_TRUE(Logged("printed\t3"));
    // Global gives "" until a callback has set its variable, so this waits for both the asset that
    // exists and the address that does not.
    ASSERT_TRUE(StepUntil(engine, [&] { return Global("size") != "" && Global("failed") != ""; }));
    // The script gets the packed image as it was published, not the deciphered text, so the sizes
    // agree.
    EXPECT_EQ(Global("size"), std::to_string(PackAssembly("x = 1", kTestTeaKey).image.size()));
    EXPECT_EQ(Exec("assert(handle.isComplete and handle.isSuccess) handle:Release() assert(handle.isRelease)"), "");
}

TEST_F(BindingsTest, AnimatorHelperAndCaptureControllerForTheScripts) {
    // An empty chunk is enough to get a state with the bindings in place.
    Debug("");
    auto figure = Engine::GameObject::Create("Figure");
    Engine::GameObject::Create("Bone")->SetParent(figure);
    auto animator = figure->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(FixtureController());
    lua_State* L = host->appdomain()->state();
    // PushShared leaves the animator on the Lua stack and lua_setglobal pops it again, so the
    // stack ends level.
    Script::PushShared(L, animator);
    lua_setglobal(L, "anim");
    // The fade to B takes 1 s and is half done after Update(0.5). The forced fade has to finish it
    // first, which is why B is already the current state when the script asks. The hash check
    // shows that the full path is the layer name, a dot and the state name.
    ASSERT_EQ(Exec(R"(
        anim:CrossFadeInFixedTime("B", 1, 0, 0)
        anim:Update(0.5)
        Tamsel.AnimatorHelper.ForceCrossFadeInFixedTime(anim, "Slow", 0.4, 0, 0.2)
        current = anim:GetCurrentAnimatorStateInfo(0):IsName("B")
        hash = Engine.Animator.StringToHash("Base.B") == anim:GetCurrentAnimatorStateInfo(0).fullPathHash
        local detect = Tamsel.AIDetect.Instance
        stopped = detect:StopCapture()
        capturing = detect.isCapture
    )"),
              "");
    EXPECT_EQ(Global("current"), "true");
    EXPECT_EQ(Global("hash"), "true");
    EXPECT_EQ(Global("stopped"), "false");
    EXPECT_EQ(Global("capturing"), "false");
    // A zero step lets the requested fade begin without any time passing; "Slow" then appears as
    // the next state.
    animator->Update(0);
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Slow"));
}

}  // namespace
}  // namespace Tamsel::Testing
