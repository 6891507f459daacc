// Loading the assembly through the content loader: entry points in order, the failure report
// of each stage, the signature check, the budget and the memory cap per frame, the sandbox,
// and a second load.
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {
namespace {

using LoadTest = ScriptHostFixture;

// Follows a full load with kFullAssembly, whose entry points write their calls to a list, and then
// compares the order of that list with the calls made on the host.
TEST_F(LoadTest, EntryPointsRunInOrderAndModuleIdsPassUnchanged) {
    PublishSource(kFullAssembly);
    Frames(1);  // no domain yet: the per-frame forwarding does nothing
    host->Load();
    Frames(0);
    // No step has run since Load(), so nothing can be loaded yet: the work is done in later
    // frames, not within the call.
    EXPECT_FALSE(host->IsLoad());
    ASSERT_TRUE(StepUntil(engine, [&] { return host->IsLoad() || host->loadFailed(); })) << host->loadError();
    ASSERT_TRUE(host->IsLoad()) << host->loadError();
    // The flag is set by the script's Main.Init, so this also shows that scripts can write to the
    // host object.
    EXPECT_TRUE(host->IsHotScriptResourceInit);
    EXPECT_TRUE(Logged("before load hot dll"));
    EXPECT_TRUE(Logged("load hot dll successful"));
    // The ids include -1 and the largest 32-bit integer, to show that the host neither checks nor
    // converts them.
    host->LoadModule(42);
    host->UnloadModule(-1);
    host->EnableModule(8);
    host->DisableModule(2147483647);
    Frames(1);
    ASSERT_EQ(Exec("result = Calls()"), "");
    const std::string recorded = Global("result");
    // rfind with position 0 tests whether the text starts with this prefix. The whole list is not
    // compared, because Update may have been noted between the end of the load and the module
    // calls.
    EXPECT_EQ(recorded.rfind("Init,Main.Init,", 0), 0u) << recorded;
    EXPECT_NE(recorded.find("EnterModule 42,ExitModule -1,EnableModule 8,DisableModule 2147483647,Update"),
              std::string::npos)
        << recorded;
}

// The script's Destroy must run while its state is still open, as a result of destroying the
// host's game object.
TEST_F(LoadTest, DestroyIsCalledWhenTheHostGoesAway) {
    PublishSource(kFullAssembly);
    ASSERT_TRUE(LoadAndWait()) << host->loadError();
    auto domain = host->appdomain();  // keeps the state readable after the host is gone
    Engine::DestroyImmediate(host->gameObject());
    ASSERT_TRUE(domain->PushPath("calls"));
    lua_State* L = domain->state();
    // Reads the last entry of the list, whose index equals its length. The pop below then removes
    // that entry and the table.
    lua_rawgeti(L, -1, static_cast<lua_Integer>(lua_rawlen(L, -1)));
    EXPECT_STREQ(lua_tostring(L, -1), "Destroy");
    lua_pop(L, 2);
}

// One load and its expected outcome. When source is null the image is published as it stands,
// without packing. For cases that load, stage is None and reason is empty; otherwise reason is a
// part of the expected error text.
struct FailureCase {
    const char* name;
    const char* source;  // null: the image below
    std::vector<uint8_t> image;
    bool loads;
    ScriptLoadStage stage;
    const char* reason;
};

TEST_F(LoadTest, EachStageReportsItsFailure) {
    // The first two cases load even though Main or the module entry points are missing, so these
    // are optional. The others break at different stages: an error in Init, text that does not
    // compile, and an image of 5 bytes, whose length is not a multiple of 8.
    const std::vector<FailureCase> cases = {
        {"without Main",
         R"(Tamsel.Class("Tamsel.HotScripts.HotScript").Init = function() inited = true end)",
         {},
         true,
         ScriptLoadStage::None,
         ""},
        {"without EnableModule",
         R"(local H = Tamsel.Class("Tamsel.HotScripts.HotScript") function H.Init() end)",
         {},
         true,
         ScriptLoadStage::None,
         ""},
        {"Init raises",
         R"(Tamsel.Class("Tamsel.HotScripts.HotScript").Init = function() error("init broke") end)",
         {},
         false,
         ScriptLoadStage::Init,
         "init broke"},
        {"does not compile", "function (", {}, false, ScriptLoadStage::Compile, "expected"},
        {"garbage image", nullptr, {1, 2, 3, 4, 5}, false, ScriptLoadStage::Decipher, "8 * N"},
    };
    for (const auto& c : cases) {
        // Adds the case name to each failure message; the checks are the same lines for all cases.
        SCOPED_TRACE(c.name);
        if (c.source) {
            PublishSource(c.source);
        } else {
            Publish(c.image);
        }
        // One host serves all the cases, so each load also has to replace the stage and error of
        // the one before it.
        EXPECT_EQ(LoadAndWait(), c.loads) << host->loadError();
        Frames(1);
        // The text asset is given back on every path, a failed decipher included.
        EXPECT_EQ(Catalog::ContentCatalog::Instance().trackedCount(), 0u);
        EXPECT_EQ(host->failedStage(), c.stage);
        EXPECT_NE(host->loadError().find(c.reason), std::string::npos) << host->loadError();
        if (!c.loads) {
            EXPECT_FALSE(host->appdomain());  // nothing of it keeps running
            EXPECT_TRUE(Logged("the script assembly did not load"));
        }
    }
    // Without EnableModule the call is skipped.
    PublishSource(R"(Tamsel.Class("Tamsel.HotScripts.HotScript").Init = function() end)");
    ASSERT_TRUE(LoadAndWait());
    // Calling a method that the class lacks is answered with false instead of an error, which lets
    // the host call optional entry points without asking first.
    EXPECT_FALSE(host->InvokeStatic(ILRuntimeMgr::kHotScriptClass, "EnableModule", 1));
}

// The image has a valid length, so deciphering with the wrong key is not where this load fails.
// The garbled text fails afterwards, when it is compiled or, should it compile, at Init; both are
// accepted.
TEST_F(LoadTest, WrongTeaKeyIsAFailedLoad) {
    PublishSource(kFullAssembly, std::nullopt, "another key entirely 0123456789");
    EXPECT_FALSE(LoadAndWait());
    EXPECT_TRUE(host->failedStage() == ScriptLoadStage::Compile || host->failedStage() == ScriptLoadStage::Init)
        << ScriptLoadStageName(host->failedStage()) << ": " << host->loadError();
}

TEST_F(LoadTest, MissingAssetIsAFetchFailure) {
    Publish(PackAssembly("x = 1", kTestTeaKey).image);
    // Changed after the host was created, and still used by the next load. The catalog itself is
    // in order, so the failure is the missing address alone; the next SetUp restores the setting.
    ILRuntimeMgr::Settings().assemblyAddress = "NoSuchScript";
    EXPECT_FALSE(LoadAndWait());
    EXPECT_EQ(host->failedStage(), ScriptLoadStage::Fetch);
}

// Goes through unsigned, wrongly signed and correctly signed assemblies with one host. Without a
// public key in the settings no signature is asked for; once the key is set, an assembly without a
// matching one stops at the Signature stage.
TEST_F(LoadTest, SignatureIsCheckedWhenAKeyIsSet) {
    const auto seed = Script::Ed25519NewSeed();
    const auto other = Script::Ed25519NewSeed();
    // Both seeds are optional values that are dereferenced below, so the test must stop here if
    // one is missing.
    ASSERT_TRUE(seed && other);
    const auto publicKey = Script::Ed25519PublicKey(*seed);

    // Unsigned, no key: loads as before.
    PublishSource(kFullAssembly);
    EXPECT_TRUE(LoadAndWait()) << host->loadError();

    ILRuntimeMgr::Settings().publicKey = publicKey;
    EXPECT_FALSE(LoadAndWait());  // the same unsigned assembly
    EXPECT_EQ(host->failedStage(), ScriptLoadStage::Signature);
    EXPECT_NE(host->loadError().find("no signature"), std::string::npos);

    PublishSource(kFullAssembly, *other);  // signed with another key
    EXPECT_FALSE(LoadAndWait());
    EXPECT_EQ(host->failedStage(), ScriptLoadStage::Signature);
    EXPECT_NE(host->loadError().find("not valid"), std::string::npos);

    // A signature of other content.
    auto packed = PackAssembly(kFullAssembly, kTestTeaKey, *seed);
    // Signed with the right key but for another assembly. Publishing this signature beside the
    // full image shows that it has to belong to the content, not just to the key.
    const auto wrong = PackAssembly("x = 2", kTestTeaKey, *seed);
    Publish(packed.image, std::string(wrong.signature->begin(), wrong.signature->end()));
    EXPECT_FALSE(LoadAndWait());
    EXPECT_EQ(host->failedStage(), ScriptLoadStage::Signature);

    PublishSource(kFullAssembly, *seed);
    EXPECT_TRUE(LoadAndWait()) << host->loadError();
}

// The instruction budget applies to each call, so an endless Update is cut off and reported once a
// frame, and the next frame calls it again. The limit is set before the load so that the new state
// is created with it.
TEST_F(LoadTest, RunawayUpdateIsStoppedEveryFrame) {
    ILRuntimeMgr::Settings().limits.instructionsPerCall = 100'000;
    PublishSource(R"(
        local H = Tamsel.Class("Tamsel.HotScripts.HotScript")
        function H.Init() end
        function H.Update() frames = (frames or 0) + 1 while true do end end
    )");
    ASSERT_TRUE(LoadAndWait()) << host->loadError();
    // Updates may already have run while LoadAndWait was stepping, so the reports up to here are
    // subtracted.
    const int before = CountLogged("instructions in one call");
    Frames(3);
    EXPECT_EQ(CountLogged("instructions in one call") - before, 3);
    // frames is raised before the endless loop, so it counts each call that was cut off: with 1
    // earlier report it reads "4".
    EXPECT_EQ(Global("frames"), std::to_string(3 + before));
}

TEST_F(LoadTest, EndlessAllocationIsStoppedByTheCap) {
    // 16u << 20 is 16,777,216 bytes, or 16 MiB.
    ILRuntimeMgr::Settings().limits.memoryBytes = 16u << 20;
    PublishSource(R"(
        local H = Tamsel.Class("Tamsel.HotScripts.HotScript")
        function H.Init() end
        function H.Update() local t = {} while true do t[#t + 1] = {} end end
    )");
    ASSERT_TRUE(LoadAndWait()) << host->loadError();
    const int before = CountLogged("memory cap");
    Frames(2);
    // Two reports for two frames show that the state survives hitting the cap: the table was a
    // local of the stopped call, so its memory can be collected and Update can run again.
    EXPECT_EQ(CountLogged("memory cap") - before, 2);
    EXPECT_LE(host->appdomain()->memoryInUse(), size_t{16} << 20);
}

// Each pcall yields false when its function raises, and tostring keeps just that first result.
// File access, running commands, loading modules and loading precompiled chunks, which begin with
// the bytes "\27Lua", must all raise.
TEST_F(LoadTest, HostileCallsFindNothing) {
    PublishSource(R"(
        local H = Tamsel.Class("Tamsel.HotScripts.HotScript")
        function H.Init()
            local results = {}
            results[1] = tostring(pcall(function() return io.open("/etc/passwd") end))
            results[2] = tostring(pcall(function() return os.execute("true") end))
            results[3] = tostring(pcall(function() return require("os") end))
            results[4] = tostring(pcall(function() return load("\27Lua")() end))
            verdict = table.concat(results, ",")
        end
    )");
    ASSERT_TRUE(LoadAndWait()) << host->loadError();
    EXPECT_EQ(Global("verdict"), "false,false,false,false");
}

// An error in an entry point does not come out of LoadModule as an exception; it goes to the
// console. The name of the local function deep must be in the traceback, so that the failing place
// can be found.
TEST_F(LoadTest, ErrorsInEntryPointsCarryTheTraceback) {
    PublishSource(R"(
        local H = Tamsel.Class("Tamsel.HotScripts.HotScript")
        function H.Init() end
        local function deep() error("module entry broke") end
        function H.EnterModule(id) deep() end
    )");
    ASSERT_TRUE(LoadAndWait());
    host->LoadModule(3);
    EXPECT_TRUE(Logged("module entry broke"));
    EXPECT_TRUE(Logged("stack traceback"));
    EXPECT_TRUE(Logged("deep"));
}

// LoadDebug takes the text unpacked and is done when it returns, so no frame is stepped. The list
// holds "Init" alone, although the assembly also defines Main.Init.
TEST_F(LoadTest, LoadDebugRunsAPlainImageWithoutMainInit) {
    ASSERT_TRUE(host->LoadDebug(kFullAssembly)) << host->loadError();
    ASSERT_EQ(Exec("result = Calls()"), "");
    EXPECT_EQ(Global("result"), "Init");
    EXPECT_TRUE(LitJsonExtends::IsRegistered());
}

// The first assembly leaves behind whatever could call back into its state: a listener, a timer
// without end, a component, a proxy callback and a running routine. The second load has to cut all
// of them off before the old state closes.
TEST_F(LoadTest, SecondLoadDropsWhatTheOldStateHeld) {
    PublishSource(R"(
        local H = Tamsel.Class("Tamsel.HotScripts.HotScript")
        Spinner = Tamsel.Class("Tamsel.HotScripts.Spinner", Engine.ScriptBehaviour)
        function Spinner:Update() old_ticks = (old_ticks or 0) + 1 end
        function H.Init()
            Tamsel.EventCenter.AddListener(7001, "Action<Int32>", function(n) old_heard = n end)
            Tamsel.TimerV2.Create(0, function() old_timer = (old_timer or 0) + 1 end, -1, 0):Start()
            local object = Engine.GameObject.New("Spinning")
            object:AddComponent(Spinner)
            local proxy = object:AddComponent(Tamsel.GameObjectProxy)
            proxy.OnDestroyAct = function() old_destroyed = true end
            Tamsel.ILRuntimeMgr.Instance:DoCoroutine(function() while true do old_routine = true coroutine.yield() end end)
        end
    )");
    ASSERT_TRUE(LoadAndWait()) << host->loadError();
    Frames(2);
    // A weak pointer, since a shared one would itself keep the old state alive and the check for
    // its end below could not hold.
    auto oldDomain = std::weak_ptr<Script::ScriptDomain>(host->appdomain());
    // Shows that the old listener really works before the second load, so that its later silence
    // means something.
    Common::EventCenter::Broadcast(7001, 5);
    ASSERT_EQ(Global("old_heard"), "5");

    PublishSource(R"(
        local H = Tamsel.Class("Tamsel.HotScripts.HotScript")
        function H.Init()
            -- Another type for the same id: the old listener is gone, so this one is taken.
            Tamsel.EventCenter.AddListener(7001, "Action<String>", function(s) new_heard = s end)
        end
    )");
    ASSERT_TRUE(LoadAndWait()) << host->loadError();
    EXPECT_TRUE(oldDomain.expired());  // the old state is closed and gone
    Frames(3);                         // old timer, routine and component would call into it
    Common::EventCenter::Broadcast(7001, std::string("hello"));
    EXPECT_EQ(Global("new_heard"), "hello");
    // The new state has globals of its own, so the "5" from the first load must not be visible
    // here.
    EXPECT_EQ(Global("old_heard"), "");
    // This message reports a delegate type mismatch. It would appear if the old Int32 listener
    // were still registered under 7001 when the String one is added.
    EXPECT_FALSE(Logged("委托类型不匹配"));
}

}  // namespace
}  // namespace Tamsel::Testing
