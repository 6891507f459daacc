// tamsel-tool room: the reference room's demo content, made in code so that it can be rebuilt
// at will (content/demo/remote/audioroom holds what `room content` writes):
//   the scene Assets/Scenes/AudioRoom_Bak.scene: the root, "DynamicRoot", the seat-button
//     template "SceneHUD", the seat layout (9 on-mic seats on high chairs on the stage, 11
//     audience seats on low chairs, entrance and exit), "Environment" with the colliders of
//     the walls and chairs, the main camera, the camera rig with its set-ups, the music wall,
//     the stage lights and a turning decoration;
//   the walls and the two chairs as glTF models; the room's animator controller and its clips;
//   the three seat icons; the three gift effect templates and the role HUD template.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/image/Image.h"
#include "platform/model/DemoClips.h"
#include "platform/model/DemoModels.h"
#include "tools/tamsel-tool/ToolCommand.h"
#include "tools/tamsel-tool/ToolInput.h"

namespace {

using nlohmann::ordered_json;
namespace Model = Tamsel::Model;

// Builds a room's content bundle in memory and writes it below a folder. RoomContent gathers path
// and bytes of each file: the scene and templates as JSON text, the models as glTF, the icons as
// PNG. RunRoom then writes them in that order. Small helpers such as Object, Component and Pose
// shape the JSON, and the functions above them nest their results. The table from Seats feeds both
// the seat layout and the chair colliders, and the camera groups name the same seat indices, so a
// change to the seats has to be carried into those groups by hand.
constexpr const char* kRoomUsage =
    "room content OUT       write the reference room's demo content (scene, models, animator controller,\n"
    "                         seat icons, effect and HUD templates) into the bundle folder OUT";

// Serves as the clip file's path in the bundle and as the address handed to the animator
// controller, so that the two cannot drift apart.
constexpr const char* kClipsAddress = "Assets/Arts/Animation/Mr_AudioRoom_Clips.glb";
constexpr int kLayerUI3D = 8;
constexpr int kLayerEnvironment = 9;

// One output file. The path uses forward slashes and is also the file's key in bundle.json.
struct RoomFile {
    std::string path;  // inside the bundle folder
    std::string bytes;
};

// A number rounded to 4 decimals, so the files read well and rebuild byte for byte.
double Round(float value) { return std::round(static_cast<double>(value) * 10000.0) / 10000.0 + 0.0; }

// Round ends with + 0.0, which turns a negative zero into plain zero: -0.00001 rounds to -0.0 and
// is written as 0.0.
ordered_json Vec(const glm::vec3& v) { return {Round(v.x), Round(v.y), Round(v.z)}; }

// Degrees about the y axis: 0 leaves an object facing +z, 90 turns it to +x and 180 to -z.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// Written as x, y, z, w, whereas glm's constructor takes w first. Yaw(180) comes out as 0, 1, 0,
// 0.
ordered_json Quat(const glm::quat& q) { return {Round(q.x), Round(q.y), Round(q.z), Round(q.w)}; }

// A pose as the 16 numbers of its matrix, row by row.
ordered_json Pose(const glm::vec3& position, float yawDegrees) {
    // The rotation applies first and the translation after it, so the pose turns on the spot
    // instead of swinging around the origin.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Yaw(yawDegrees));
    ordered_json out = ordered_json::array();
    for (int r = 0; r < 4; ++r) {
        // glm stores columns, so m[c][r] with r in the outer loop gives rows. The first on-mic
        // seat, at (-4, 0, 3) with yaw 180, becomes -1 0 0 -4, 0 1 0 0, 0 0 -1 3, 0 0 0 1; the
        // position ends each of the first three rows.
        for (int c = 0; c < 4; ++c) out.push_back(Round(m[c][r]));
    }
    return out;
}

// The base of each scene object; callers add further keys to the result. An object at the origin
// gets no position key.
ordered_json Object(const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
    ordered_json o = {{"name", name}};
    if (position != glm::vec3(0.0f)) o["position"] = Vec(position);
    return o;
}

// Without fields the component still carries an empty object rather than null.
ordered_json Component(const std::string& type, ordered_json fields = ordered_json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

// ------------------------------------------------------------------ the seats

struct Seat {
    // Unique over all seats, 0 to 19. Chair names and camera groups go by this number.
    int idx;
    // Counts from 0 again in each group, 0 to 8 on the stage and 0 to 10 in the audience, so it
    // identifies a seat only together with onMic.
    int serverIdx;
    std::string name;
    bool onMic;
    glm::vec3 position;
    float yaw;
};

// On-mic seats in a row on the stage, facing the room; audience seats in two rows before it,
// facing the stage.
std::vector<Seat> Seats() {
    std::vector<Seat> seats;
    // One unit apart, x from -4 to 4 at z = 3, turned by 180 degrees to face -z.
    for (int i = 0; i < 9; ++i) {
        seats.push_back(
            {i, i, "Mic" + std::to_string(i + 1), true, glm::vec3(-4.0f + static_cast<float>(i), 0, 3), 180});
    }
    for (int k = 0; k < 11; ++k) {
        // Six seats in front at x = -2.5 to 2.5 and five behind at -2 to 2, which puts the back
        // row in the gaps of the front one. For k = 10 the result is index 19 at (2, 0, -2.5). The
        // 9 added to k must stay equal to the number of on-mic seats, or indices would collide or
        // leave a gap.
        const bool front = k < 6;
        const float x = front ? -2.5f + static_cast<float>(k) : -2.0f + static_cast<float>(k - 6);
        seats.push_back({9 + k, k, "Seat" + std::to_string(k + 1), false, glm::vec3(x, 0, front ? -1.0f : -2.5f), 0});
    }
    return seats;
}

// Heights above a seat's position, which lies at floor level, not above the chair's sitting
// surface.
constexpr float kHighSeatLabel = 2.3f;
constexpr float kLowSeatLabel = 2.0f;

ordered_json SeatLayout() {
    ordered_json infos = ordered_json::array();
    for (const Seat& s : Seats()) {
        // The matrix carries position and facing. The label position is absolute and not relative
        // to the seat: (-4, 2.3, 3) for the first on-mic seat.
        infos.push_back({{"idx", s.idx},
                         {"serverIdx", s.serverIdx},
                         {"name", s.name},
                         {"type", s.onMic ? 1 : 2},
                         {"heightType", s.onMic ? 1 : 0},
                         {"matrix4X4", Pose(s.position, s.yaw)},
                         {"HUDWorldPos", Vec(s.position + glm::vec3(0, s.onMic ? kHighSeatLabel : kLowSeatLabel, 0))}});
    }
    // The entrance lies at x = -6 and the exit at x = 6, both facing +x, so the two poses point
    // across the room from left to right. The description is fixed text and does not follow the
    // counts from Seats.
    ordered_json o = Object("AudioRoomChairCfg");
    o["components"] = {Component("AudioRoomChairCfgMgr", {{"_sceneName", "AudioRoom_Bak"},
                                                          {"_des", "The reference room: 9 on-mic seats, 11 audience"},
                                                          {"_chairInfos", infos},
                                                          {"_entranceInfo", Pose({-6.0f, 0, -5.0f}, 90)},
                                                          {"_exitInfo", Pose({6.0f, 0, -5.0f}, 90)}})};
    return o;
}

// ------------------------------------------------------------------ the room

ordered_json BoxCollider(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
    // The centre becomes the object's own position, so the collider needs no offset. size holds
    // full edge lengths: the floor, 0.1 thick and centred at -0.05, has its top at y = 0.
    ordered_json o = Object(name, center);
    o["layer"] = kLayerEnvironment;
    o["components"] = {Component("BoxCollider", {{"size", Vec(size)}})};
    return o;
}

// The colliders of the walls, floor and chairs; the models (Room_Walls.glb, Chair_High.glb,
// Chair_Low.glb) go under these objects.
ordered_json Environment() {
    ordered_json walls = Object("Walls");
    walls["layer"] = kLayerEnvironment;
    // These boxes match the floor and walls of the Walls model: the left one spans x = -7.1 to
    // -6.9 in both. The side at negative z has no wall, and the main camera looks in from there.
    walls["children"] = {
        BoxCollider("Floor", {0, -0.05f, 0}, {14, 0.1f, 12}), BoxCollider("Wall_Back", {0, 2, 6}, {14, 4, 0.2f}),
        BoxCollider("Wall_Left", {-7, 2, 0}, {0.2f, 4, 12}), BoxCollider("Wall_Right", {7, 2, 0}, {0.2f, 4, 12})};
    ordered_json chairs = Object("Chairs");
    chairs["layer"] = kLayerEnvironment;
    chairs["children"] = ordered_json::array();
    for (const Seat& s : Seats()) {
        char name[16];
        std::snprintf(name, sizeof name, "Chair_%02d", s.idx);
        // The object stays at the seat's floor position. The box is 0.8 high on the stage and 0.5
        // in the audience.
        ordered_json chair = BoxCollider(name, s.position, {0.6f, s.onMic ? 0.8f : 0.5f, 0.6f});
        chair["rotation"] = Quat(Yaw(s.yaw));
        // Lifts the box by half its height, so that it reaches from the floor to 0.8 or 0.5.
        // Without the offset half of it would lie below the floor. Index 0 is the collider that
        // BoxCollider put in.
        chair["components"][0]["fields"]["center"] = Vec({0, s.onMic ? 0.4f : 0.25f, 0});
        chairs["children"].push_back(chair);
    }
    ordered_json o = Object("Environment");
    o["layer"] = kLayerEnvironment;
    o["children"] = {walls, chairs};
    return o;
}

ordered_json SeatButtonTemplate() {
    // The seat icon's renderer (a quad whose material has "_Scale" (1, 0, 0, 0) and "_MainTex")
    // and the label's text mesh come with the render components of the scene files.
    ordered_json o = Object("SceneHUD");
    o["components"] = {Component("SphereCollider", {{"radius", 0.5}})};
    // The name sits just above the sphere, 0.6 against its radius of 0.5.
    o["children"] = {Object("NameTip", {0, 0.6f, 0})};
    return o;
}

ordered_json MainCamera() {
    ordered_json o = Object("Main Camera", {0, 4, -10});
    o["tag"] = "MainCamera";
    // A positive turn about x tips the view down: 12 degrees from a height of 4 meet the middle of
    // the room, 10 units ahead, at a height of about 1.9. CM_FullView starts with the same
    // position, pitch and field of view.
    o["rotation"] = Quat(glm::angleAxis(glm::radians(12.0f), glm::vec3(1, 0, 0)));
    o["components"] = {Component("Camera", {{"fieldOfView", 40}, {"nearClipPlane", 0.1}, {"farClipPlane", 100}})};
    return o;
}

// The demo skeleton's path from its root to a bone ("Root/Hip/...").
std::string BonePath(const std::string& bone) {
    const auto skeleton = Model::DemoSkeleton();
    for (size_t i = 0; i < skeleton.size(); ++i) {
        if (skeleton[i].name != bone) continue;
        std::string path = skeleton[i].name;
        // Climbs from the bone to its root by parent index, putting each name in front, until a
        // negative parent ends the walk.
        for (int p = skeleton[i].parent; p >= 0; p = skeleton[static_cast<size_t>(p)].parent) {
            path = skeleton[static_cast<size_t>(p)].name + "/" + path;
        }
        return path;
    }
    // An unknown bone gives an empty path, which the camera set-ups also use where there is
    // nothing to follow or look at.
    return {};
}

struct CameraSetup {
    std::string name;
    // 0 to 3 choose one of the four single cameras by position in the singles array; 4 marks a
    // chair group. Other values would index outside that array.
    int type;  // CMType
    glm::vec3 position;
    float pitch;
    // Components added behind the VirtualCamera one, in this order.
    std::vector<ordered_json> stages;
    // Goes with a PovAim entry in stages; the two are set separately and have to agree.
    bool pov;
    std::string follow, look;
    std::vector<int> chairs;  // chair groups only
};

ordered_json VirtualCameraObject(const CameraSetup& s) {
    ordered_json o = Object(s.name, s.position);
    o["rotation"] = Quat(glm::angleAxis(glm::radians(s.pitch), glm::vec3(1, 0, 0)));
    // Every camera starts with the same priority, so these values alone favour none of them.
    o["components"] = {Component("VirtualCamera", {{"priority", 10}, {"lens", {{"fieldOfView", 40}}}})};
    for (const auto& stage : s.stages) o["components"].push_back(stage);
    return o;
}

ordered_json CameraRig() {
    const std::string hip = BonePath("Hip");
    const std::string head = BonePath("Head");
    const ordered_json pov = Component("PovAim");
    const ordered_json look = Component("LookAtAim");
    // One row per camera. The middle seat, index 4, belongs to both the left and the right stage
    // group, and the full stage group covers both halves. Follow and look take bone paths of the
    // demo skeleton.
    std::vector<CameraSetup> setups = {
        {"CM_FullView", 0, {0, 4, -10}, 12, {pov}, true, "", "", {}},
        {"CM_FollowLook",
         1,
         {0, 3, -6},
         15,
         {Component("ThirdPersonFollow", {{"cameraDistance", 4}}), look},
         false,
         hip,
         head,
         {}},
        {"CM_RoleDetail",
         2,
         {0, 1.6f, -2.5f},
         5,
         {Component("FramingFollow", {{"cameraDistance", 2.5}}), pov},
         true,
         hip,
         "",
         {}},
        {"CM_ChairFollowLook",
         3,
         {0, 2.5f, -4},
         10,
         {Component("FramingFollow", {{"cameraDistance", 4}}), look},
         false,
         hip,
         head,
         {}},
        {"CM_ChairGroup_Stage", 4, {0, 3, -4}, 10, {pov}, true, "", "", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"CM_ChairGroup_StageLeft", 4, {-2, 2.5f, -2}, 10, {pov}, true, "", "", {0, 1, 2, 3, 4}},
        {"CM_ChairGroup_StageRight", 4, {2, 2.5f, -2}, 10, {pov}, true, "", "", {4, 5, 6, 7, 8}},
        {"CM_ChairGroup_Audience", 4, {0, 4, -8}, 20, {pov}, true, "", "", {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    ordered_json fields = ordered_json::object();
    ordered_json groups = ordered_json::array();
    ordered_json cameras = ordered_json::array();
    // Ordered by type: a set-up of type 2 lands in the field "cm_RoleDetail". Reordering this list
    // without the types would store set-ups under the wrong fields.
    const char* singles[] = {"cm_FullView", "cm_FollowLook", "cm_RoleDetail", "cm_ChairFollowLook"};
    for (const auto& s : setups) {
        cameras.push_back(VirtualCameraObject(s));
        // Refers to the camera object by name, so the name has to match the object made just
        // above. The vertical axis starts at 10 for cameras with pov set and at 0 for the others.
        ordered_json cfg = {{"type", s.type},         {"cm", s.name},   {"followTrName", s.follow},
                            {"lookTrName", s.look},   {"isPOV", s.pov}, {"verticalAxisInit", s.pov ? 10 : 0},
                            {"horizontalAxisInit", 0}};
        if (s.type == 4) {
            cfg["chairIdxs"] = s.chairs;
            groups.push_back(cfg);
        } else {
            fields[singles[s.type]] = cfg;
        }
    }
    fields["cm_Foucs_ChairGroup"] = groups;
    ordered_json cfg = Object("AudioRoomCameraCfg");
    cfg["components"] = {Component("AudioRoomCameraCfg", fields)};
    cfg["children"] = cameras;
    ordered_json rig = Object("CameraRig");
    rig["components"] = {Component("CinemachineInputCtrl"), Component("CameraMgr")};
    // Two separate objects: the configuration with the virtual cameras as its children, and the
    // rig with the controlling components. Scene adds them side by side.
    return ordered_json::array({cfg, rig});
}

// The music wall: the song's label "SongName" and the glowing background "Bg" (MusicWallCtrl
// goes on the wall, MusicBtn on its button).
ordered_json MusicWall() {
    ordered_json button = Object("MusicBtn", {2.5f, -0.8f, -0.1f});
    button["layer"] = kLayerUI3D;
    button["components"] = {Component("SphereCollider", {{"radius", 0.3}})};
    // Just in front of the back wall, whose inner face is at z = 5.9. Child positions are relative
    // to this one, so the button ends up at (2.5, 2.2, 5.7).
    ordered_json o = Object("MusicWall", {0, 3, 5.8f});
    // The song name lies 0.05 nearer to the room than the background, which keeps the two out of
    // one plane.
    o["children"] = {Object("SongName", {0, 0, -0.05f}), Object("Bg"), button};
    return o;
}

// The stage lights (LightController goes on "StageLights"; the spots are its cookie and
// colour lights and its flickering objects, the strips its glowing materials).
ordered_json StageLights() {
    ordered_json o = Object("StageLights", {0, 4.5f, 3});
    o["children"] = ordered_json::array();
    for (int i = 0; i < 4; ++i) {
        // Relative to the parent, which hangs at height 4.5 above the on-mic row: x = -4.5, -1.5,
        // 1.5 and 4.5. The quarter turn about x points each spot's +z straight down.
        ordered_json spot = Object("Spot_" + std::to_string(i), {-4.5f + 3.0f * static_cast<float>(i), 0, 0});
        spot["rotation"] = Quat(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        o["children"].push_back(spot);
    }
    // In room coordinates the strips are at x = -6.8 and 6.8 and at height 2, just inside the side
    // walls.
    o["children"].push_back(Object("GlowStrip_0", {-6.8f, -2.5f, 0}));
    o["children"].push_back(Object("GlowStrip_1", {6.8f, -2.5f, 0}));
    return o;
}

// The turning decoration over the stage (RotationSystem goes on it).
ordered_json Decoration() { return Object("DiscoBall", {0, 3.8f, 1}); }

std::string Dump(const ordered_json& j) { return j.dump(1) + "\n"; }

std::string Scene() {
    ordered_json root = Object("AppRoot");
    root["components"] = {Component("AppRoot_bak")};
    ordered_json objects = {root,         Object("DynamicRoot"), SeatButtonTemplate(),
                            SeatLayout(), Environment(),         MainCamera()};
    // CameraRig returns an array, so its entries are added one by one; pushing the array itself
    // would nest it among the objects.
    for (auto& o : CameraRig()) objects.push_back(o);
    objects.push_back(MusicWall());
    objects.push_back(StageLights());
    objects.push_back(Decoration());
    return Dump({{"name", "AudioRoom_Bak"}, {"objects", objects}});
}

std::string BlendSettings() {
    ordered_json blends = ordered_json::array();
    // The names must match set-ups in CameraRig. Only blends that start from the full view are
    // listed, not the way back.
    for (const char* to : {"CM_FollowLook", "CM_ChairFollowLook", "CM_RoleDetail"}) {
        blends.push_back({{"from", "CM_FullView"}, {"to", to}, {"time", 0.8}});
    }
    return Dump({{"class", "CameraBlendSettings"}, {"fields", {{"blends", blends}}}});
}

// ------------------------------------------------------------------ models and images

std::string Walls() {
    const std::vector<Model::DemoBone> bones = {{"Room", -1, glm::vec3(0.0f)}};
    // Each box is given by its lowest corner, its highest corner and a bone index, 0 throughout
    // because there is a single bone. In order: floor, back wall, left wall, right wall, and the
    // stage, a slab 0.05 high under the on-mic seats.
    const std::vector<Model::DemoBox> boxes = {{{-7, -0.1f, -6}, {7, 0, 6}, 0},
                                               {{-7, 0, 5.9f}, {7, 4, 6.1f}, 0},
                                               {{-7.1f, 0, -6}, {-6.9f, 4, 6}, 0},
                                               {{6.9f, 0, -6}, {7.1f, 4, 6}, 0},
                                               {{-5, 0, 1.5f}, {5, 0.05f, 5.9f}, 0}};
    return Model::DemoSkinnedBoxes(bones, boxes, "Room_Walls", "Wall", {0.82f, 0.78f, 0.9f, 1});
}

std::string Chair(bool high) {
    // Height of the sitting surface; the board below it is 0.06 thick and the legs end at its
    // underside.
    const float seat = high ? 0.8f : 0.45f;
    const std::vector<Model::DemoBone> bones = {{"Chair", -1, glm::vec3(0.0f)}};
    std::vector<Model::DemoBox> boxes = {{{-0.3f, seat - 0.06f, -0.3f}, {0.3f, seat, 0.3f}, 0}};
    // Lower edges of the legs. With a width of 0.06 they cover -0.27 to -0.21 and 0.21 to 0.27,
    // which is symmetric and 0.03 inside the edge of the board.
    for (float x : {-0.27f, 0.21f}) {
        for (float z : {-0.27f, 0.21f}) boxes.push_back({{x, 0, z}, {x + 0.06f, seat - 0.06f, z + 0.06f}, 0});
    }
    // The low chair alone has a backrest. It stands at the -z edge because a chair with yaw 0
    // faces +z.
    if (!high) boxes.push_back({{-0.3f, seat, -0.3f}, {0.3f, seat + 0.5f, -0.24f}, 0});
    return Model::DemoSkinnedBoxes(
        bones, boxes, high ? "Chair_High" : "Chair_Low", "Chair",
        high ? std::vector<float>{0.3f, 0.3f, 0.35f, 1} : std::vector<float>{0.6f, 0.2f, 0.2f, 1});
}

// A round icon of one colour on a clear ground, 32 x 32.
std::string Icon(uint8_t r, uint8_t g, uint8_t b) {
    Tamsel::Image::Image image;
    image.width = image.height = 32;
    // All zero means fully transparent, so the pixels skipped below stay clear.
    image.rgba.assign(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // 15.5 is the middle between pixels 15 and 16, which keeps the disc symmetric. With
            // radius 15, pixel (15, 0) gives 240.5 against 225 and stays clear, while (15, 1)
            // gives 210.5 and is filled.
            const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
            if (dx * dx + dy * dy > 15.0f * 15.0f) continue;
            uint8_t* p = image.PixelAt(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    }
    std::string png, error;
    Tamsel::Image::EncodePng(image, png, error);
    return png;
}

// The parts are bare named children at the origin, without components.
std::string EffectTemplate(const std::string& name, const std::vector<std::string>& parts) {
    ordered_json o = Object(name);
    o["children"] = ordered_json::array();
    for (const auto& part : parts) o["children"].push_back(Object(part));
    return Dump(o);
}

// The avatar's head-up display: the speaking icon, the name label and the talk bubble.
std::string RoleHud() {
    ordered_json audio = Object("Audio", {0.35f, 0.1f, 0});
    // The speaking icon and the talk bubble start hidden; the name label has no such key.
    audio["active"] = false;
    ordered_json bubble = Object("TalkBubble", {0, 0.45f, 0});
    bubble["active"] = false;
    bubble["children"] = {Object("Text", {0, 0, -0.01f})};
    ordered_json o = Object("HUDRoot", {0, 2.1f, 0});
    o["children"] = {audio, Object("Name"), bubble};
    return Dump(o);
}

std::vector<RoomFile> RoomContent() {
    const std::string icons = "Assets/UI/AudioRoom/Icon/";
    const std::string effects = "Assets/Arts/Effect/Prefabs/";
    std::vector<RoomFile> files = {
        {"Assets/Scenes/AudioRoom_Bak.scene", Scene()},
        {"Assets/Scenes/AudioRoom_CfgDatas/Main Camera Blends.asset", BlendSettings()},
        {"Assets/Arts/AudioRoom/Models/Room_Walls.glb", Walls()},
        {"Assets/Arts/AudioRoom/Models/Chair_High.glb", Chair(true)},
        {"Assets/Arts/AudioRoom/Models/Chair_Low.glb", Chair(false)},
        {"Assets/Arts/Animation/Mr_AudioRoom.controller", Model::DemoControllerJson(kClipsAddress)},
        {kClipsAddress, Model::DemoAnimationsGlb()},
        {icons + "编组 3备份 2@2x.png", Icon(250, 190, 40)},
        {icons + "编组 5备份 3@2x.png", Icon(230, 60, 60)},
        {icons + "编组 4备份 3@2x.png", Icon(60, 110, 230)},
        {effects + "Effect_CT_Love_Start.prefab", EffectTemplate("Effect_CT_Love_Start", {"Ring", "Hearts"})},
        {effects + "Effect_CT_Love_Gift.prefab", EffectTemplate("Effect_CT_Love_Gift", {"Heart", "Trail"})},
        {effects + "Effect_CT_Love_Hit.prefab", EffectTemplate("Effect_CT_Love_Hit", {"Burst", "Sparks"})},
        {"Assets/Arts/AudioRoom/Prefabs/RoleHUDRoot.prefab", RoleHud()},
    };
    ordered_json bundle = {{"labels", ordered_json::object()}};
    // Runs before bundle.json joins the list, so the index has no label for itself. A content file
    // added after this loop would lack one too.
    for (const auto& file : files) bundle["labels"][file.path] = {"AudioRoom"};
    files.push_back({"bundle.json", Dump(bundle)});
    return files;
}

int RunRoom(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "content") {
        // The whole content is built before the first file is written.
        for (const auto& file : RoomContent()) {
            const auto path = std::filesystem::path(args[1]) / std::filesystem::path(file.path);
            std::error_code ec;
            // Made for each file, because the paths lead into different subfolders. A failure here
            // surfaces when the file cannot be opened.
            std::filesystem::create_directories(path.parent_path(), ec);
            std::ofstream out(path, std::ios::binary);
            if (!(out << file.bytes) || !out.flush())
                return tamsel::tool::ToolError("room", "cannot write " + path.string());
            std::cout << "wrote " << path.string() << " (" << file.bytes.size() << " bytes)\n";
        }
        return 0;
    }
    std::cerr << "usage: tamsel-tool " << kRoomUsage << "\n";
    return 2;
}

const tamsel::tool::ToolCommand kRoom{"room", kRoomUsage, RunRoom};

}  // namespace
