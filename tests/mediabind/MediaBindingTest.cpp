// The scripts' captures on a rendered frame (red left half on a blue clear colour), the
// overlay callback, and AudioHelper converting a WAV file, each a table of Lua calls.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioClip.h"
#include "platform/engine/GameObject.h"
#include "platform/image/Image.h"
#include "platform/io/MemoryStream.h"
#include "room/media/AudioHelper.h"
#include "room/mediabind/MediaBindings.h"
#include "room/render/OverlayCameraCapture.h"
#include "tests/room/render/RoomRenderFixture.h"
#include "tests/scriptapi/ScriptApiFixture.h"

namespace Tamsel::Testing {
namespace {

// Runs Lua snippets against the capture, overlay and audio bindings and checks the outcome from
// both sides. Tests pass C++ objects to the script by global name, run it with Exec, which gives
// an empty string on success, compare Lua expressions with expected text in ExpectAll, and fetch
// results back by name. All of this goes through the current Lua state, which a further Debug call
// replaces along with its globals. The capture tests add a small scene and are skipped where there
// is no render device.
class MediaBindingTest : public ScriptApiFixture {
protected:
    void SetUp() override {
        ScriptApiFixture::SetUp();
        // Has to come before Debug, whose chunk already reads the two bound tables.
        MediaBind::Register();
        Debug("C = Tamsel.CaptureScreenHelper A = Tamsel.AudioHelper");
    }

    template <class T>
    void SetGlobal(const char* name, const std::shared_ptr<T>& value) {
        // The state is asked for on each call and not kept, since loading a script again replaces
        // it.
        lua_State* L = host->appdomain()->state();
        Script::PushShared(L, value);
        lua_setglobal(L, name);
    }
    template <class T>
    std::shared_ptr<T> GetGlobal(const char* name) {
        lua_State* L = host->appdomain()->state();
        lua_getglobal(L, name);
        // The value is read while it is still on the stack; the pop afterwards keeps the stack
        // balanced.
        auto value = Script::Lua<std::shared_ptr<T>>::Get(L, -1);
        lua_pop(L, 1);
        return value;
    }
    std::string Bytes(const char* name) {
        lua_State* L = host->appdomain()->state();
        lua_getglobal(L, name);
        // The length is needed because PNG and MP3 data contain zero bytes. The pointer is good
        // only while the value is on the stack, so the bytes are copied before the pop. A global
        // that is neither string nor number gives an empty string.
        size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        std::string bytes = s ? std::string(s, n) : std::string();
        lua_pop(L, 1);
        return bytes;
    }
    Image::Image Png(const char* name) {
        Image::Image image;
        std::string error;
        EXPECT_TRUE(Image::DecodePng(Bytes(name), image, error)) << error;
        return image;
    }
};

// Sets up an orthographic camera and one red quad. At 128 x 64 pixels and a half height of 1, the
// view is 4 units wide, so one unit covers 32 pixels.
class CaptureBindingTest : public MediaBindingTest {
protected:
    void SetUp() override {
        if (!Render::RenderDevice::Instance().Ready()) GTEST_SKIP() << "no render device here";
        MediaBindingTest::SetUp();
        RegisterDemoShaders();
        Render::Screen::SetResolution(128, 64);
        auto go = Engine::GameObject::Create("Camera");
        go->transform().set_position({0, 0, -5});
        camera = go->AddComponent<Render::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1;  // the screen shows x from -2 to 2
        camera->clearFlags = Render::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 1, 1};
        // Centred at x = -1 and reaching one unit to each side, the quad covers x from -2 to 0:
        // pixel columns 0 to 63.
        auto quad = Engine::GameObject::Create("Quad");
        quad->transform().set_position({-1, 0, 0});
        quad->AddComponent<Engine::MeshFilter>()->sharedMesh = QuadMesh(1.0f);
        quad->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(MaterialOf("Unlit", {1, 0, 0, 1}));
        SetGlobal("cam", camera);
    }
    void TearDown() override {
        // No render texture may stay active into the next test.
        Render::RenderTexture::set_active(nullptr);
        MediaBindingTest::TearDown();
    }
    std::shared_ptr<Render::Camera> camera;
};

TEST_F(CaptureBindingTest, TheCaptureFormsFromAScript) {
    // The second argument picks the form: a Rect gives a Texture2D, a number a RenderTexture. The
    // first call also checks that 10.7 by 50.2 is cut to 10 by 50 and not rounded up.
    ASSERT_EQ(Exec("rect = Engine.Rect.New(60, 5, 10.7, 50.2)\n"
                   "shot = C.CaptureScreen(cam, rect)\n"
                   "whole = C.CaptureScreen(cam, Engine.Rect.New(0, 0, 128, 64))\n"
                   "cleared = C.CaptureScreen(cam, Engine.Rect.New(0, 0, 128, 64), 0)\n"
                   "white = C.CaptureScreen(nil, Engine.Rect.New(0, 0, 4, 4))\n"
                   "rt = C.CaptureScreen(cam, 2)\n"
                   "wholePng = C.EncodeTexture2Bytes(whole, true)\n"
                   "clearedPng = C.EncodeTexture2Bytes(cleared, true)\n"),
              "");
    // True encodes PNG and false JPEG, which the first bytes tell: "PNG" after the signature's
    // first byte, and 255 at the start of a JPEG. The two base64 prefixes are those same
    // signatures encoded. Without a camera the Rect form gives a white texture, the number form
    // nil. A wrong argument type names the type that was wanted.
    ExpectAll({
        {"shot.width .. 'x' .. shot.height", "10x50"},
        {"rect.x", "60.0"},
        {"rt.width .. 'x' .. rt.height", "128x64"},
        {"C.CaptureScreen(nil, 1)", "nil"},
        {"C.ResizeTex2d(whole, Vector2.new(16, 8)).width", "16"},
        {"C.EncodeTexture2Bytes(whole, true):sub(2, 4)", "PNG"},
        {"C.EncodeTexture2Bytes(whole, false):byte(1, 1)", "255"},
        {"C.EncodeTexture2String(whole, true):sub(1, 11)", "iVBORw0KGgo"},
        {"C.EncodeTexture2String(whole, false):sub(1, 4)", "/9j/"},
        {"C.Linear2GammaMat.shaderName", "Hidden/Linear2Gamma"},
        {"C.CaptureScreen(cam, 'x')", "error: Rect"},
        {"C.CaptureScreen(cam, rect, 'x')", "error: integer"},
        {"C.EncodeTexture2Bytes(5, true)", "error: Texture2D"},
    });
    // Pointers are compared: the script receives the shared white texture itself, not a copy.
    EXPECT_EQ(GetGlobal<Engine::Texture2D>("white"), Engine::Texture2D::whiteTexture());
    // Each capture must leave the camera rendering to the screen again.
    EXPECT_EQ(camera->targetTexture, nullptr);
    const auto whole = Png("wholePng");
    ASSERT_EQ(whole.width, 128);
    // Column 10 lies near x = -1.7, on the quad; column 120 near x = 1.8, on the background.
    EXPECT_TRUE(PixelNear(whole, 10, 32, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(whole, 120, 32, {0, 0, 255, 255}));
    EXPECT_TRUE(PixelNear(Png("clearedPng"), 10, 32, {0, 0, 255, 255}));  // mask 0: the clear colour only
    // The number form hands out a temporary texture that its caller has to give back.
    Render::RenderTexture::ReleaseTemporary(GetGlobal<Render::RenderTexture>("rt"));
}

TEST_F(MediaBindingTest, TheOverlayCallbackIsTheScriptsAndLeavesWithTheirState) {
    auto capture = Engine::GameObject::Create("Recorder")->AddComponent<OverlayCameraCapture>();
    SetGlobal("cap", capture);
    // The cast makes SetGlobal push the base type Texture, which is what SetOverlayTexture takes.
    SetGlobal("overlay", std::static_pointer_cast<Engine::Texture>(Engine::Texture2D::whiteTexture()));
    ASSERT_EQ(Exec("blits = 0\n"
                   "cap.OnOverlayBlit = function(rt) blits = blits + 1 lastWidth = rt.width end\n"
                   "cap:SetOverlayTexture(overlay)\n"),
              "");
    EXPECT_EQ(capture->overlayRT, Engine::Texture2D::whiteTexture());
    ASSERT_TRUE(capture->OnOverlayBlit);
    // Calls the script's function from C++ as a blit would; the width of 8 shows that the texture
    // reached it.
    capture->OnOverlayBlit(std::make_shared<Render::RenderTexture>(8, 4, 0));
    // Reading the callback back gives true as a sign that one is set, not the Lua function.
    ExpectAll({
        {"blits", "1"},
        {"lastWidth", "8"},
        {"cap.OnOverlayBlit", "true"},
        {"cap.overlayRT ~= nil", "true"},
        {"cap:SetOverlayTexture(3)", "error: Texture"},
    });
    Debug("reloaded = true");  // a second load drops the old state, and its callback with it
    // The callback refers to a function inside the closed state, so it must be empty by now;
    // calling it would reach into freed memory.
    EXPECT_FALSE(capture->OnOverlayBlit);
}

TEST_F(MediaBindingTest, AudioHelperConvertsAWavClipFromAScript) {
    std::ifstream file(std::string(TAMSEL_MEDIA_FIXTURES) + "/tone.wav", std::ios::binary);
    IO::MemoryStream wav(std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {}));
    auto clip = Audio::AudioClip::FromWav(wav, "tone");
    ASSERT_TRUE(clip);
    SetGlobal("clip", clip);
    // The path is pasted into a single-quoted Lua string, so it must not contain a quote or a
    // backslash.
    const std::string path = (root_ / "tone.mp3").string();
    // The folder "missing" is never created, so opening the file fails.
    const std::string bad = (root_ / "missing" / "x.mp3").string();
    // The last argument is a path or a stream. The path form writes the file and also returns the
    // bytes, which the stream form must match.
    ASSERT_EQ(Exec("mp3 = A.AudioClipToMp3(clip, clip.length, 128, '" + path +
                   "')\n"
                   "stream = System.IO.MemoryStream.New()\n"
                   "A.AudioClipToMp3(clip, clip.length, 128, stream)\n"
                   "wav = A.AudioToWavStream(clip, 0.5)\n"),
              "");
    // A WAV stream is a 44-byte header plus two bytes per sample: 22050 stereo frames would make
    // 44 + 2 * 2 * 22050 = 88244 bytes. A length of 0 leaves the header alone. The stream is
    // handed over positioned at its end, so a reader has to rewind it.
    const int frames = AudioHelper::FrameCount(*clip, 0.5f);
    ExpectAll({
        {"#mp3 > 0", "true"},
        {"stream.Length == #mp3", "true"},
        {"stream:ToArray() == mp3", "true"},
        {"wav.Position == wav.Length", "true"},
        {"wav.Length", std::to_string(44 + clip->channels() * 2 * frames)},
        {"wav:ToArray():sub(1, 4) .. wav:ToArray():sub(9, 12)", "RIFFWAVE"},
        {"#A.AudioToWavStream(clip, 0):ToArray()", "44"},
        {"A.AudioClipToMp3(clip, 1, 128, '" + bad + "')", "error: cannot create " + bad},
        {"A.AudioClipToMp3(clip, 1, 128, 7)", "error: MemoryStream"},
        {"A.AudioClipToMp3('tone', 1, 128, stream)", "error: AudioClip"},
    });
    // The file on disk must hold exactly the bytes the call returned.
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), Bytes("mp3"));
    EXPECT_FALSE(std::filesystem::exists(bad));
}

}  // namespace
}  // namespace Tamsel::Testing
