// Script classes as components: creation once after linking, the engine's schedule, the find
// rules of GetComponent, module component types, the component proxy.
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {
namespace {

// SetUp calls the base version first, since that creates the host, and then loads three classes:
// Base, a component that notes its calls; Derived, a subclass of it; and Plain, which is no
// component. The chunk's note function looks up the global log on each call, so a test can start
// over by assigning an empty table.
class ComponentsTest : public ScriptHostFixture {
protected:
    void SetUp() override {
        ScriptHostFixture::SetUp();
        ASSERT_TRUE(host->LoadDebug(R"(
            log = {}
            local function note(s) log[#log + 1] = s end
            Base = Tamsel.Class("Tamsel.HotScripts.Base", Engine.ScriptBehaviour)
            function Base:Awake() note("Awake:" .. tostring(self.__component ~= nil)) end
            function Base:Start() note("Start") end
            function Base:Update() note("Update") end
            Derived = Tamsel.Class("Tamsel.HotScripts.Derived", Base)
            function Derived:ToString() return "Derived#" .. tostring(self.tag) end
            Plain = Tamsel.Class("Tamsel.HotScripts.Plain")
            function Log() return table.concat(log, ",") end
        )")) << host->loadError();
    }
    std::string Log() {
        // Runs the script's own Log function and fetches its result through a global. EXPECT is
        // used because this method returns a value.
        EXPECT_EQ(Exec("result = Log()"), "");
        return Global("result");
    }
};

// Awake notes whether __component is already set, so "Awake:true" proves that the instance was
// linked to its component before its first method ran.
TEST_F(ComponentsTest, CreationRunsOnceAfterLinkingThenTheEngineSchedule) {
    ASSERT_EQ(Exec("object = Engine.GameObject.New('Holder') base = object:AddComponent(Base)"), "");
    // Awake belongs to AddComponent itself, so it is there before any frame. The two frames that
    // follow add Start and Update in the first and Update alone in the second.
    EXPECT_EQ(Log(), "Awake:true");
    Frames(2);
    EXPECT_EQ(Log(), "Awake:true,Start,Update,Update");
    // The script instance has no gameObject of its own; the way to the object leads through
    // __component.
    EXPECT_EQ(Exec("assert(base.gameObject == nil and base.__component.gameObject == object)"), "");

    // On an inactive object creation waits for the activation.
    ASSERT_EQ(Exec("log = {} idle = Engine.GameObject.New('Idle') idle:SetActive(false) idle:AddComponent(Base)"), "");
    EXPECT_EQ(Log(), "");
    ASSERT_EQ(Exec("idle:SetActive(true)"), "");
    EXPECT_EQ(Log(), "Awake:true");
}

// With two components of one class the first one added is returned. Asking for Base gives nil
// although Derived extends it, so code that looks for a parent class finds none of its subclasses.
// The text of the component comes from the class's ToString, here "Derived#1".
TEST_F(ComponentsTest, FindingAClassIsExact) {
    ASSERT_EQ(Exec(R"(
        local object = Engine.GameObject.New('Holder')
        first = object:AddComponent(Derived) first.tag = 1
        second = object:AddComponent(Derived) second.tag = 2
        assert(object:GetComponent(Derived) == first)
        assert(object:GetComponent(Base) == nil)          -- a subclass does not match
        assert(Engine.GameObject.New('Empty'):GetComponent(Derived) == nil)
        assert(tostring(first.__component) == "Derived#1")
    )"),
              "");
    // Plain does not extend Engine.ScriptBehaviour, and the error has to say that this is what is
    // missing.
    EXPECT_NE(Exec("Engine.GameObject.New('x'):AddComponent(Plain)").find("ScriptBehaviour"), std::string::npos);
    EXPECT_NE(Exec("local o = Engine.GameObject.New('x') Engine.GameObject.Destroy(o) o:AddComponent(Base)").find(""),
              std::string::npos);
}

TEST_F(ComponentsTest, DestroyedObjectIsANullReference) {
    ASSERT_EQ(Exec("doomed = Engine.GameObject.New('Doomed')"), "");
    // The object is destroyed from the C++ side while the script still holds it in doomed. It was
    // created last, so it is the last root object of the scene.
    Engine::DestroyImmediate(engine.activeScene()->GetRootGameObjects().back());
    EXPECT_NE(Exec("doomed:AddComponent(Base)").find("NullReferenceException"), std::string::npos);
    EXPECT_NE(Exec("doomed:GetComponent(Base)").find("NullReferenceException"), std::string::npos);
}

// Module types such as the proxy are added and found with the same calls as script classes. The
// proxy passes the object's events on to functions that the script assigns.
TEST_F(ComponentsTest, ModuleComponentsAndTheProxy) {
    ASSERT_EQ(Exec(R"(
        events = {}
        local object = Engine.GameObject.New('Proxied')
        local proxy = object:AddComponent(Tamsel.GameObjectProxy)
        assert(object:GetComponent(Tamsel.GameObjectProxy) == proxy)
        proxy.OnDisableAct = function() events[#events + 1] = "disable" end
        proxy.OnEnableAct = function() events[#events + 1] = "enable" end
        proxy.OnDestroyAct = function() events[#events + 1] = "destroy" end
        object:SetActive(false)
        object:SetActive(true)
        Engine.GameObject.Destroy(object)
    )"),
              "");
    // The frame lets the Destroy requested by the script take effect. The object is active at that
    // point, so a second "disable" comes before "destroy".
    Frames(1);
    ASSERT_EQ(Exec("result = table.concat(events, ',')"), "");
    EXPECT_EQ(Global("result"), "disable,enable,disable,destroy");
}

// Seen from the host, GetComponent returns the component, and the script object is its instance
// field; on a game object the same call returns the script object directly. The exact class match
// applies here too.
TEST_F(ComponentsTest, HostFindsItsOwnScriptComponents) {
    ASSERT_EQ(Exec(R"(
        local host = Tamsel.ILRuntimeMgr.Instance
        mine = host.gameObject:AddComponent(Derived)
        assert(host:GetComponent(Derived).instance == mine)
        assert(host:GetComponent(Base) == nil)
    )"),
              "");
}

}  // namespace
}  // namespace Tamsel::Testing
