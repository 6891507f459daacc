// The UI components as the scripts reach them: added to and found on objects, the sprite
// loader's path, the localised label's key, and the scroll list's snap and its callback,
// which a second load takes back.
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/script/Binding.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIObjects.h"
#include "shell/ui/AsyncSpriteLoader_Image.h"
#include "shell/ui/AutoAlignScrollRect.h"
#include "shell/ui/I18N_Text.h"
#include "shell/ui/TowardCamera.h"
#include "shell/ui/UIMountSceneGo.h"
#include "shell/ui/UiServices.h"
#include "tests/scriptapi/ScriptApiFixture.h"

namespace Tamsel::Testing {
namespace {

class UiComponentsBindingTest : public ScriptApiFixture {
protected:
    void SetUp() override {
        ScriptApiFixture::SetUp();
        // The made-up text contains the key, so a label's text shows which key it was looked up
        // with, with no language table needed.
        UiServices::GetStr = [](const std::string& key) { return "text of " + key; };
    }
    void TearDown() override {
        UiServices::GetStr = nullptr;
        ScriptApiFixture::TearDown();
    }

    // Hands an object to the scripts as a global.
    void Give(const std::string& name, const std::shared_ptr<Engine::GameObject>& object) {
        lua_State* L = host->appdomain()->state();
        // PushShared leaves the object on top of the Lua stack, and lua_setglobal takes it off
        // again, so the stack ends as it began.
        Script::PushShared(L, object);
        lua_setglobal(L, name.c_str());
    }

    // A list of five items 100 wide, as the scroll list's own tests make it.
    std::shared_ptr<AutoAlignScrollRect> MakeList() {
        auto canvas = UI::CreateCanvas("Canvas", {400, 400});
        auto listObject = UI::CreateUIObject("List", canvas, {{0, 0}, {400, 200}, {0, 0}, {0, 0}});
        listObject->AddComponent<UI::Image>();
        auto content = UI::CreateUIObject("Content", listObject, {{0, 0}, {500, 100}, {0, 1}, {0.5f, 1}});
        for (int i = 0; i < 5; ++i) UI::CreateUIObject("Item" + std::to_string(i), content, {});
        // The object is inactive while the component is added, so that content is already set when
        // the list first becomes active. Without this the component would start on an active
        // object with no content.
        listObject->SetActive(false);
        auto list = listObject->AddComponent<AutoAlignScrollRect>();
        list->content = content->GetComponent<UI::UIRect>();
        listObject->SetActive(true);
        return list;
    }
};

TEST_F(UiComponentsBindingTest, ComponentsFromScripts) {
    auto labelObject = UI::CreateUIObject("Label", nullptr, {});
    labelObject->AddComponent<UI::Text>();
    auto imageObject = UI::CreateUIObject("Icon", nullptr, {});
    imageObject->AddComponent<UI::Image>();
    auto list = MakeList();
    Debug("T = Tamsel");
    Give("labelObject", labelObject);
    Give("imageObject", imageObject);
    Give("listObject", list->gameObject());
    // The two C++ objects already carry the Text and the Image that the added components work
    // with. The list component was made in C++, so the script only looks it up. The callback joins
    // both indices into the global changed.
    ASSERT_EQ(Exec(R"(
        label = labelObject:AddComponent(T.I18N_Text)
        loader = imageObject:AddComponent(T.AsyncSpriteLoader_Image)
        list = listObject:GetComponent(T.AutoAlignScrollRect)
        list.OnCenterItemChanged = function(old, new) changed = old .. '>' .. new end
    )"),
              "");
    // GetComponent with AsyncSpriteLoader finds the Image loader, so a lookup by the more general
    // type works, and on the label it gives nil. Align(9) goes past the end of the five items and
    // stops at the last index, 4. The global changed is still nil after both Align calls, as no
    // frame has run and the callback has not been called.
    ExpectAll({
        {"label.key", "Common_Queren"},
        {"(function() label.key = 'Common_Quxiao' return label.key end)()", "Common_Quxiao"},
        {"labelObject:GetComponent(T.I18N_Text) == label", "true"},
        {"labelObject:GetComponent(T.AsyncSpriteLoader)", "nil"},
        {"loader.SpritePath", ""},
        {"loader.autoSetNativeSize", "true"},
        {"(function() loader.SpritePath = 'Assets/UI/icon.png' return loader.SpritePath end)()", "Assets/UI/icon.png"},
        {"imageObject:GetComponent(T.AsyncSpriteLoader) == loader", "true"},
        {"imageObject:GetComponent(T.AsyncSpriteLoader).autoSetNativeSize", "true"},
        {"list.contentCount", "5"},
        {"(function() list:Align(3) return list.curCenterItemIdx end)()", "3"},
        {"(function() list:Align(9) return list.curCenterItemIdx end)()", "4"},
        {"(function() list.horizontalCenterPoint = 50 return list.horizontalCenterPoint end)()", "50.0"},
        {"changed", "nil"},
        {"(function() list.curCenterItemIdx = 1 end)()", "error: no writable member 'curCenterItemIdx'"},
    });
    // Writing the key from the script was enough to refresh the Text component on the same object.
    EXPECT_EQ(labelObject->GetComponent<UI::Text>()->text, "text of Common_Quxiao");
    auto loader = imageObject->GetComponent<AsyncSpriteLoader_Image>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->SpritePath(), "Assets/UI/icon.png");
    // Setting SpritePath has already started a load, which can be seen from its handle before any
    // frame has run.
    EXPECT_NE(loader->loadHandler(), nullptr);
    Frames(2);  // the load of an address no catalog holds fails on a later frame

    ASSERT_TRUE(list->OnCenterItemChanged);
    // Calls the script function directly with known indices, so the result does not depend on the
    // list's movement.
    list->OnCenterItemChanged(1, 2);
    EXPECT_EQ(Global("changed"), "1>2");

    // A second load takes the old state's callback off the list.
    Debug("loaded = true");
    // The C++ list is still alive through the local pointer, so a callback left on it would point
    // into a script state that has been replaced.
    EXPECT_FALSE(list->OnCenterItemChanged);
}

// Transforms, the main camera and the two camera components from the scripts: a label faced
// to the camera and an element placed on an object's screen point.
TEST_F(UiComponentsBindingTest, TransformsAndTheCameraComponents) {
    // The fixed size makes the later screen positions predictable: the centre is at 360, 640.
    Render::Screen::SetResolution(720, 1280);
    Debug("");
    auto camera = Engine::GameObject::Create("Camera");
    // The tag is what makes this camera the one that Engine.Camera.main returns.
    camera->set_tag("MainCamera");
    camera->AddComponent<Render::Camera>();
    // A point straight ahead of the camera lands in the middle of the screen, x = 720 / 2 = 360.
    // TransformPoint scales first and then moves: 1 * 2 + 1 = 3. P1 is the parent's name followed
    // by its child count.
    ExpectAll({
        {"Engine.Camera.main.gameObject.name", "Camera"},
        {"Engine.Camera.main:WorldToScreenPoint(Vector3(0, 0, 10)).x", "360.0"},
        {"(function() local o = Engine.GameObject.New('A') local t = o.transform "
         "t.position = Vector3(1, 2, 3) t.localScale = Vector3(2, 2, 2) "
         "return t:TransformPoint(Vector3(1, 0, 0)).x end)()",
         "3.0"},
        {"(function() local p = Engine.GameObject.New('P') local c = Engine.GameObject.New('C') "
         "c.transform:SetParent(p.transform) return c.transform.parent.name .. p.transform.childCount end)()",
         "P1"},
    });
    ASSERT_EQ(Exec("gone = Engine.GameObject.New('D').transform Engine.GameObject.Destroy(gone.gameObject)"), "");
    // The frame lets the destruction take effect. The script still holds the transform in gone,
    // and using it must then raise a script error.
    Frames(1);
    EXPECT_NE(Exec("gone.position = Vector3(1, 1, 1)").find("NullReferenceException"), std::string::npos);
    ASSERT_EQ(Exec(R"(
        label = Engine.GameObject.New("Label")
        label.transform.position = Vector3(0, 0, 10)
        local toward = label:AddComponent(Tamsel.TowardCamera)
        toward:SetCamera(Engine.Camera.main.transform)
        target = Engine.GameObject.New("Target")
        target.transform.position = Vector3(0, 0, 10)
        tag = Engine.GameObject.New("Tag")
        tag:AddComponent(Tamsel.UIMountSceneGo):SetMountGo(target.transform)
    )"),
              "");
    // The components do their placing while frames run, so the values below are not there right
    // after the script.
    Frames(2);
    EXPECT_EQ(Eval("label.transform.localScale.x"), "2.0");
    EXPECT_EQ(Eval("label:GetComponent(Tamsel.TowardCamera).position.z"), "10.0");
    // The target is straight ahead of the camera, so the tag lands at half the screen height, 1280
    // / 2 = 640.
    EXPECT_EQ(Eval("tag.transform.position.y"), "640.0");
    // The script gave this component no camera, unlike TowardCamera, so it has found the main one
    // itself.
    EXPECT_EQ(Eval("tag:GetComponent(Tamsel.UIMountSceneGo).cam.gameObject.name"), "Camera");
}

}  // namespace
}  // namespace Tamsel::Testing
