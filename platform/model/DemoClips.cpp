// The demo role's clips, posed in glTF's own right-handed terms (the figure faces +z, its
// left side at +x, arms stretched sideways at rest). Each clip is a few key poses; a key
// pose turns some bones away from rest and may move the hip.
#include "platform/model/DemoClips.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/model/DemoModels.h"
#include "platform/model/GlbWriter.h"

namespace Tamsel::Model {
namespace {

using json = nlohmann::json;

// In a product the right factor turns first: X(-35) * Z(-70) lowers the left arm and then swings
// it forward. A positive Z raises the left arm, which points to +x at rest, and lowers the right
// one.
glm::quat X(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat Y(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat Z(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

// A key pose: bone turns and the hip's offset from "Root" (rest: 1 up).
struct Pose {
    // Turns are relative to the parent bone. A bone without an entry is at rest in this pose, and
    // a second turn of the same bone replaces the first instead of adding to it.
    std::map<std::string, glm::quat> turns;
    // This rest value must equal the "Hip" offset of the demo skeleton and the one Animation
    // compares with.
    glm::vec3 hip{0.0f, 1.0f, 0.0f};

    Pose& Turn(const std::string& bone, const glm::quat& q) {
        turns[bone] = q;
        return *this;
    }
    // The same turn on the right bone with y and z mirrored (the sides mirror in x).
    Pose& Both(const std::string& bone, const glm::quat& left) {
        // Mirroring in x keeps a turn about x and reverses those about y and z: Z(-72) lowers the
        // left arm, and its mirror Z(72) lowers the right one.
        turns[bone + "_L"] = left;
        turns[bone + "_R"] = glm::quat(left.w, left.x, -left.y, -left.z);
        return *this;
    }
    Pose& Hip(float y, float z = 0.0f) {
        // Sets the whole offset, so a call with y alone also puts z back to 0.
        hip = {0.0f, y, z};
        return *this;
    }
};

// Arms hanging at the sides.
Pose Stand() {
    Pose p;
    // The turns add up along the arm: 72 degrees down at the shoulder and 8 more at the elbow
    // leave the forearm 80 degrees below level.
    p.Both("UpperArm", Z(-72)).Both("LowerArm", Z(-8));
    return p;
}

// Seated: thighs forward, calves down; hands on the thighs. High chairs sit higher, the
// calves hanging forward a little.
Pose Sit(bool high) {
    Pose p;
    p.Hip(high ? 0.78f : 0.52f, -0.05f);
    // The calf turns on top of the thigh: -90 + 90 = 0 hangs it straight down, -90 + 75 = -15
    // leaves it slanting forward.
    p.Both("Thigh", X(-90)).Both("Calf", X(high ? 75.0f : 90.0f));
    p.Both("UpperArm", X(-35) * Z(-70)).Both("LowerArm", X(-30));
    return p;
}

// Takes the pose by value, so shared poses such as stand and sit stay as they are while variants
// are made from them.
Pose With(Pose p, const std::string& bone, const glm::quat& q) {
    p.turns[bone] = q;
    return p;
}
Pose WithBoth(Pose p, const std::string& bone, const glm::quat& left) {
    p.Both(bone, left);
    return p;
}

// Arms held forward, as when presenting a gift.
Pose Gift() {
    Pose p = Stand();
    // These replace the arm turns that Stand set. The arm first drops 20 degrees and then swings
    // 80 degrees from the side to the front.
    p.Both("UpperArm", Y(-80) * Z(-20)).Both("LowerArm", Y(-25));
    return p;
}

// Keys run in rising time from 0, and the last key's time is the clip's length. A looping clip
// ends on the pose it starts with, so that it repeats without a jump.
struct ClipSpec {
    std::string name;
    bool loop;
    std::vector<std::pair<float, Pose>> keys;  // time, pose
};

// The single source of the clips: the state list and the animation file are both made from it,
// which keeps their names, lengths and order in agreement. The list is built anew on every call.
std::vector<ClipSpec> Specs() {
    std::vector<ClipSpec> specs;
    auto add = [&](std::string name, bool loop, std::vector<std::pair<float, Pose>> keys) {
        specs.push_back({std::move(name), loop, std::move(keys)});
    };
    const Pose stand = Stand();
    const Pose breathe = With(stand, "Spine01", X(3));
    add("Basic_Idle001", true, {{0, stand}, {2, breathe}, {4, stand}});

    // The walk: legs and arms swinging in turn, the hip bobbing.
    auto stride = [&](float s) {
        // s is the phase of the step: at 1 the left leg is forward and the left arm back, at -1
        // the reverse, and at 0 the legs pass each other with the hip 3 cm lower.
        Pose p = Stand();
        p.Hip(s == 0 ? 0.97f : 1.0f);
        p.Turn("Thigh_L", X(-35 * s)).Turn("Thigh_R", X(35 * s));
        // The leg that is behind bends its knee by 40 degrees, the other by 10; at s = 0 both have
        // 10.
        p.Turn("Calf_L", X(s < 0 ? 40.0f : 10.0f)).Turn("Calf_R", X(s > 0 ? 40.0f : 10.0f));
        p.Turn("UpperArm_L", X(30 * s) * Z(-72)).Turn("UpperArm_R", glm::quat(X(-30 * s) * Z(72)));
        return p;
    };
    // Two steps of 0.4 seconds each; the fifth key repeats the first to close the loop.
    add("Run", true, {{0, stride(1)}, {0.2f, stride(0)}, {0.4f, stride(-1)}, {0.6f, stride(0)}, {0.8f, stride(1)}});

    // The wave: the right arm up, the forearm swinging.
    Pose up = With(stand, "UpperArm_R", Z(-60));
    add("Hello", false,
        {{0, stand},
         {0.4f, With(up, "LowerArm_R", Z(-25))},
         {0.8f, With(up, "LowerArm_R", Z(20))},
         {1.2f, With(up, "LowerArm_R", Z(-25))},
         {1.6f, With(up, "LowerArm_R", Z(20))},
         {2.0f, stand}});

    for (bool high : {false, true}) {
        const Pose sit = Sit(high);
        // The midpoint between standing and sitting, used in both directions. It starts from
        // Stand, so the arms still hang and reach the thighs only at the seated key.
        Pose half = WithBoth(Stand(), "Thigh", X(-45));
        half.Both("Calf", X(45)).Hip(high ? 0.88f : 0.75f, -0.03f);
        const std::string prefix = high ? "HighSit_" : "Sit_";
        add(high ? "HighSit_Down" : "Sit_Down", false, {{0, stand}, {0.75f, half}, {1.5f, sit}});
        // The low chair's clip for getting up is plain "Get_Up", without the "Sit_" prefix.
        add(high ? "HighSit_Get_Up" : "Get_Up", false, {{0, sit}, {0.6f, half}, {1.2f, stand}});
        // The seated idles: breathing, looking around, leaning back, a stretch.
        const std::vector<Pose> idles = {With(sit, "Spine01", X(3)), With(sit, "Head", Y(18)),
                                         With(sit, "Spine01", X(-8)), WithBoth(sit, "UpperArm", Z(30))};
        const std::string basic = high ? "Basic_HighSit_Idle00" : "Basic_Sit_Idle00";
        for (int i = 0; i < 4; ++i) {
            // Gives "Basic_Sit_Idle001" to "Basic_Sit_Idle004" and the same four for high chairs;
            // the index is i + 1.
            add(basic + std::to_string(i + 1), true, {{0, sit}, {2, idles[static_cast<size_t>(i)]}, {4, sit}});
        }
        if (!high) {
            const std::vector<Pose> odd = {With(sit, "Head", Y(-20)), WithBoth(sit, "UpperArm", Z(60)),
                                           With(sit, "Calf_L", X(70))};
            for (int i = 0; i < 3; ++i) {
                // Counts from 2: "Sit_Idle002" to "Sit_Idle004", made for the low chair alone and
                // played once.
                add("Sit_Idle00" + std::to_string(i + 2), false,
                    {{0, sit}, {1.5f, odd[static_cast<size_t>(i)]}, {3, sit}});
            }
        }
        // Talking: forearm gestures and nods.
        const std::vector<Pose> talk = {With(sit, "LowerArm_R", X(-30) * Z(40)), With(sit, "Head", X(10)),
                                        WithBoth(sit, "LowerArm", X(-70))};
        for (int i = 0; i < 3; ++i) {
            add(prefix + "Talk00" + std::to_string(i + 1), true,
                {{0, sit}, {0.75f, talk[static_cast<size_t>(i)]}, {1.5f, sit}});
        }
    }

    const Pose gift = Gift();
    add("Stand_Gift", false, {{0, stand}, {1.2f, gift}});
    add("Stand_Gift_loop", true, {{0, gift}, {0.5f, With(gift, "Spine01", X(4))}, {1, gift}});
    add("Stand_Gift_To_Idle", false, {{0, gift}, {1, stand}});

    Pose bow = With(stand, "Spine01", X(25));
    bow.Both("UpperArm", Y(-40) * Z(-70));
    // The same pose at 0.8 and 1.4 holds the bow still, since linear interpolation between equal
    // keys does not move.
    add("Stand_Thank", false, {{0, stand}, {0.8f, bow}, {1.4f, bow}, {2, stand}});
    Pose cute = WithBoth(stand, "UpperArm", Y(-30) * Z(-50));
    cute.Both("LowerArm", Y(-130)).Turn("Head", Z(12));
    add("Stand_Cute", false, {{0, stand}, {0.6f, cute}, {1.4f, cute}, {2, stand}});
    Pose hit = WithBoth(With(stand, "Spine01", X(-15)), "UpperArm", Z(-20));
    hit.Turn("Head", X(-12));
    add("Stand_Hit", false, {{0, stand}, {0.3f, hit}, {1.5f, stand}});
    Pose shy = With(stand, "Head", X(18) * Z(-10));
    shy.Both("Clavicle", Z(12));
    add("Stand_ShyHappy", false, {{0, stand}, {0.7f, shy}, {1.5f, shy}, {2, stand}});
    Pose show = WithBoth(stand, "UpperArm", Z(45));
    Pose sway = With(show, "Spine01", Z(8));
    add("Stand_Personal Show", false, {{0, stand}, {0.6f, show}, {1.2f, sway}, {1.8f, show}, {2.5f, stand}});
    Pose jump = WithBoth(stand, "UpperArm", Z(50));
    jump.Hip(1.12f);
    Pose land = WithBoth(stand, "UpperArm", Z(30));
    land.Hip(0.96f);
    add("Stand_Happy", false, {{0, stand}, {0.5f, jump}, {0.9f, land}, {1.4f, jump}, {2, stand}});
    return specs;
}

bool UpperBody(const std::string& bone) {
    // Hip and leg bones are left out, so an "_Upper" clip has no channels for them.
    static const std::set<std::string> kUpper = {"Spine01",    "Spine02",    "Spine03",    "Neck01",     "Head",
                                                 "Clavicle_L", "Clavicle_R", "UpperArm_L", "UpperArm_R", "LowerArm_L",
                                                 "LowerArm_R", "Hand_L",     "Hand_R"};
    return kUpper.count(bone) > 0;
}

// One animation of the document: a channel per bone that any key turns (and the hip's
// translation when any key moves it), all sharing the clip's key times.
json Animation(GlbWriter& glb, const ClipSpec& spec, const std::string& name, bool upperOnly,
               const std::map<std::string, int>& nodeOf) {
    // The union over all keys: a bone turned in just one key still gets a channel, with a value at
    // every key time.
    std::set<std::string> bones;
    bool hipMoves = false;
    for (const auto& [t, pose] : spec.keys) {
        for (const auto& [bone, q] : pose.turns) {
            if (!upperOnly || UpperBody(bone)) bones.insert(bone);
        }
        // An exact comparison is enough here, because poses at rest hold the very same literals.
        hipMoves = hipMoves || pose.hip != glm::vec3(0.0f, 1.0f, 0.0f);
    }
    if (upperOnly) hipMoves = false;
    std::vector<float> times;
    for (const auto& key : spec.keys) times.push_back(key.first);
    // One accessor of key times serves every channel of the clip. true is passed here and for
    // positions in the models, where glTF requires an accessor's min and max.
    const int input = glb.AddAccessor(times, "SCALAR", true);
    json samplers = json::array(), channels = json::array();
    auto channel = [&](const std::string& bone, const char* path, const std::vector<float>& values, const char* type) {
        // The sampler goes in first, so that its index is the new size minus one.
        samplers.push_back({{"input", input}, {"output", glb.AddAccessor(values, type)}, {"interpolation", "LINEAR"}});
        channels.push_back({{"sampler", static_cast<int>(samplers.size()) - 1},
                            {"target", {{"node", nodeOf.at(bone)}, {"path", path}}}});
    };
    for (const auto& bone : bones) {
        std::vector<float> values;
        for (const auto& [t, pose] : spec.keys) {
            auto it = pose.turns.find(bone);
            // A bone this key does not turn gets the identity, which is its rest since the nodes
            // carry no rotation. In "Sit_Down" the thighs thus go from 0 over -45 to -90 degrees.
            const glm::quat q = it == pose.turns.end() ? glm::quat(1, 0, 0, 0) : glm::normalize(it->second);
            // glTF stores x, y, z, w, while glm's constructor takes w first.
            values.insert(values.end(), {q.x, q.y, q.z, q.w});
        }
        channel(bone, "rotation", values, "VEC4");
    }
    if (hipMoves) {
        std::vector<float> values;
        // An animated translation replaces the node's own, so the full offset is written, not the
        // difference from rest.
        for (const auto& [t, pose] : spec.keys) values.insert(values.end(), {pose.hip.x, pose.hip.y, pose.hip.z});
        channel("Hip", "translation", values, "VEC3");
    }
    return {{"name", name}, {"samplers", samplers}, {"channels", channels}};
}

}  // namespace

std::vector<DemoStateInfo> DemoRoleStates() {
    std::vector<DemoStateInfo> states;
    for (const auto& spec : Specs()) states.push_back({spec.name, spec.keys.back().first, spec.loop});
    return states;
}

std::string DemoAnimationsGlb() {
    const auto skeleton = DemoSkeleton();
    GlbWriter glb;
    json nodes = json::array();
    std::map<std::string, int> nodeOf;
    // A node's index equals its bone's index in the skeleton. The channels point at nodes through
    // nodeOf, so the order of this list must be kept.
    for (size_t i = 0; i < skeleton.size(); ++i) {
        json node = {{"name", skeleton[i].name}};
        const glm::vec3& o = skeleton[i].offset;
        if (o != glm::vec3(0.0f)) node["translation"] = {o.x, o.y, o.z};
        std::vector<int> children;
        for (size_t j = 0; j < skeleton.size(); ++j) {
            if (skeleton[j].parent == static_cast<int>(i)) children.push_back(static_cast<int>(j));
        }
        if (!children.empty()) node["children"] = children;
        nodes.push_back(node);
        nodeOf[skeleton[i].name] = static_cast<int>(i);
    }
    json animations = json::array();
    for (const auto& spec : Specs()) {
        // Each state yields two animations; DemoControllerJson must build the same "_Upper" names
        // to find them.
        animations.push_back(Animation(glb, spec, spec.name, false, nodeOf));
        animations.push_back(Animation(glb, spec, spec.name + "_Upper", true, nodeOf));
    }
    auto& doc = glb.document();
    doc["nodes"] = nodes;
    doc["animations"] = animations;
    // "Root" is bone 0 and has no parent, so naming it brings in the whole skeleton.
    doc["scenes"] = {{{"nodes", {0}}}};
    doc["scene"] = 0;
    return glb.Finish();
}

std::string DemoControllerJson(const std::string& clipsAddress) {
    // The humanoid bones of the demo skeleton (eyes and jaw are not part of it).
    const std::vector<std::pair<int, std::string>> humanoid = {
        {0, "Hip"},         {1, "Thigh_L"},     {2, "Thigh_R"},     {3, "Calf_L"},      {4, "Calf_R"},
        {5, "Foot_L"},      {6, "Foot_R"},      {7, "Spine01"},     {8, "Spine02"},     {9, "Neck01"},
        {10, "Head"},       {11, "Clavicle_L"}, {12, "Clavicle_R"}, {13, "UpperArm_L"}, {14, "UpperArm_R"},
        {15, "LowerArm_L"}, {16, "LowerArm_R"}, {17, "Hand_L"},     {18, "Hand_R"},     {19, "Ball_L"},
        {20, "Ball_R"},     {54, "Spine03"}};
    json map = json::object();
    for (const auto& [bone, name] : humanoid) map[std::to_string(bone)] = name;
    // The fingers: thumb, index, middle, ring and little, three bones each, left then right.
    const char* fingers[] = {"Thumb", "Index", "Middle", "Ring", "Pinky"};
    // Five fingers of three joints on two sides fill 24 to 53, just below 54 in the list above:
    // "Index02_L" gets 24 + 3 + 1 = 28, and the right thumb starts at 39.
    int bone = 24;
    for (const char* side : {"_L", "_R"}) {
        for (const char* finger : fingers) {
            for (int joint = 1; joint <= 3; ++joint) {
                map[std::to_string(bone++)] = std::string(finger) + "0" + std::to_string(joint) + side;
            }
        }
    }
    json layers = json::array();
    for (const char* layer : {"Base Layer", "Upper Layer"}) {
        // State names are the same on both layers; the suffix changes just the clip that a state
        // plays.
        const std::string suffix = std::string(layer) == "Base Layer" ? "" : "_Upper";
        json states = json::array();
        for (const auto& state : DemoRoleStates()) {
            states.push_back({{"name", state.name},
                              {"clip", {{"model", clipsAddress}, {"name", state.name + suffix}}},
                              {"speed", 1},
                              {"loop", state.loop}});
        }
        // The default state must be one of the names Specs makes.
        layers.push_back({{"name", layer}, {"weight", 1}, {"defaultState", "Basic_Idle001"}, {"states", states}});
    }
    json controller = {{"name", "Role"}, {"humanoid", map}, {"layers", layers}};
    return controller.dump(1) + "\n";
}

}  // namespace Tamsel::Model
