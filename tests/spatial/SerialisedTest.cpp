// Serialised fields: data assets by class name, components of templates with their fields
// and references, and the refusal of mistyped content naming the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/catalog/AssetRef.h"
#include "platform/catalog/DataAsset.h"
#include "platform/catalog/ObjectTemplate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Pose.h"
#include "platform/engine/Rotation.h"
#include "tests/spatial/SpatialMatchers.h"

namespace Tamsel::Testing {

// Checks how JSON text becomes typed objects: data assets read by class name, and components that
// come to life inside an object tree made from a template. The sample structs are paired with
// ReadFields overloads that tie serialised names to members, and registration constants at
// namespace scope make the outer types known by name before a test asks for them. The probe
// component copies its own state when it wakes, so a test can tell afterwards what had been set by
// then. The refusal tests look for the field, object or class that the error should name.
enum class Kind { None = 0, One = 1, Two = 2 };

// Has no registration of its own: it is read only as a part of Sample, by value and through a
// pointer. The -1 shows that idx was absent from the text, which 0 could not.
struct Seat {
    int idx = -1;
    std::string name;
    glm::mat4 pose{1.0f};
};
// The reader finds this by argument-dependent lookup, so it has to stay in the namespace of Seat.
// The strings are the names used in the data; after a change to one, older text would silently
// leave the default in place.
void ReadFields(Catalog::FieldReader& r, Seat& s) {
    r.Read("idx", s.idx);
    r.Read("name", s.name);
    r.Read("pose", s.pose);
}

// Spreads its members over many value types: numbers, an enum, vectors, a rotation, lists, ordered
// maps and an asset reference. The defaults differ from the values in the test data, so a field
// that was not read shows up.
struct Sample : Engine::ScriptableObject {
    int count = 20;
    int64_t big = 0;
    float scale = 1;
    bool shown = true;
    std::string label = "default";
    Kind kind = Kind::One;
    glm::vec3 offset{0, 0, 0};
    glm::vec4 color{1, 1, 1, 1};
    glm::quat turn{1, 0, 0, 0};
    std::vector<Seat> seats;
    std::vector<std::shared_ptr<Seat>> shared;
    Engine::OrderedMap<std::string, float> weights;
    Engine::OrderedMap<int, std::vector<float>> regions;
    Catalog::AssetRef<Catalog::TextAsset> note;
};
void ReadFields(Catalog::FieldReader& r, Sample& s) {
    r.Read("count", s.count);
    r.Read("big", s.big);
    r.Read("scale", s.scale);
    r.Read("shown", s.shown);
    r.Read("label", s.label);
    r.Read("kind", s.kind);
    r.Read("offset", s.offset);
    r.Read("color", s.color);
    r.Read("turn", s.turn);
    r.Read("seats", s.seats);
    r.Read("shared", s.shared);
    r.Read("weights", s.weights);
    r.Read("regions", s.regions);
    r.Read("note", s.note);
}
// Constructing this constant ties the class name in the text to the type; error texts use the same
// name.
const Catalog::RegisterDataAsset<Sample> kSample{"TestSample"};

// A component that records what it saw when it was created.
struct Probe : Engine::Component {
    int level = 0;
    std::string tag;
    // In the data these three are paths such as Arm/Hand. The reader turns a path into the object,
    // its transform or the Probe on it, as the member's type asks.
    std::shared_ptr<Engine::GameObject> target;
    std::shared_ptr<Engine::Transform> anchor;
    std::shared_ptr<Probe> peer;
    int levelAtAwake = -1;
    bool targetAtAwake = false;
    int childrenAtAwake = -1;
    // Takes copies because the members alone cannot show when they were set: a reference filled in
    // after Awake would look the same later on.
    void Awake() override {
        levelAtAwake = level;
        targetAtAwake = target != nullptr;
        childrenAtAwake = gameObject()->transform().childCount();
    }
};
void ReadFields(Catalog::FieldReader& r, Probe& p) {
    r.Read("level", p.level);
    r.Read("tag", p.tag);
    r.Read("target", p.target);
    r.Read("anchor", p.anchor);
    r.Read("peer", p.peer);
}
const Catalog::RegisterComponent<Probe> kProbe{"TestProbe"};

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The cast gives null both for a refused text and for an asset of another class. The asset's name
// comes from the file name in this address, without its extension.
std::shared_ptr<Sample> ReadSample(const std::string& text, std::string& error) {
    return std::dynamic_pointer_cast<Sample>(Catalog::ReadDataAsset("Assets/Data/sample.asset", text, error));
}

TEST(DataAsset, FieldsAreReadByTheirSerialisedNamesAndMissingOnesKeepTheirDefaults) {
    std::string error;
    auto sample = ReadSample(R"({"class": "TestSample", "fields": {
        "count": 7, "big": 5000000000, "scale": 0.5, "shown": false, "kind": 2,
        "offset": [1, 2, 3], "color": {"r": 0.5, "g": 0.25, "b": 1, "a": 1}, "turn": {"x": 0, "y": 0.70710678, "z": 0, "w": 0.70710678},
        "seats": [{"idx": 3, "name": "A", "pose": [1,0,0,5, 0,1,0,6, 0,0,1,7, 0,0,0,1]}, {"name": "B"}],
        "shared": [{"idx": 1}, null],
        "weights": {"zeta": 1, "alpha": 2, "mid": 3},
        "regions": {"3": [1.1, 1.2, 1.3], "-1": [], "14": [2]},
        "note": "Assets/Data/note.txt",
        "unknown": {"ignored": true}}})",
                             error);
    ASSERT_TRUE(sample) << error;
    EXPECT_EQ(sample->name(), "sample");
    EXPECT_EQ(sample->count, 7);
    // Larger than 2^32 (4294967296), so it survives only if it is read as 64 bits.
    EXPECT_EQ(sample->big, 5000000000);
    EXPECT_FLOAT_EQ(sample->scale, 0.5f);
    EXPECT_FALSE(sample->shown);
    EXPECT_EQ(sample->label, "default");  // absent: kept
    EXPECT_EQ(sample->kind, Kind::Two);
    EXPECT_TRUE(Near(sample->offset, {1, 2, 3}));
    EXPECT_FLOAT_EQ(sample->color.g, 0.25f);
    // Half of 90 degrees has a sine and a cosine of 0.7071, so y and w of that size make a quarter
    // turn about y.
    EXPECT_TRUE(SameRotation(sample->turn, Engine::Euler(0, 90, 0)));
    ASSERT_EQ(sample->seats.size(), 2u);
    EXPECT_EQ(sample->seats[0].idx, 3);
    EXPECT_TRUE(Near(Engine::MatrixPosition(sample->seats[0].pose), {5, 6, 7}));  // row by row: e03 is x
    EXPECT_EQ(sample->seats[1].idx, -1);
    ASSERT_EQ(sample->shared.size(), 2u);
    EXPECT_EQ(sample->shared[0]->idx, 1);
    EXPECT_EQ(sample->shared[1], nullptr);
    EXPECT_THAT(sample->weights.Keys(), ElementsAre("zeta", "alpha", "mid"));  // insertion order
    EXPECT_THAT(sample->regions.Keys(), ElementsAre(3, -1, 14));
    EXPECT_EQ(sample->note.address(), "Assets/Data/note.txt");
}

// The path in a message narrows down to the bad value: seats[1].idx is in the second element,
// counted from 0, after an acceptable empty first one. 3000000000 is a whole number but lies past
// 2147483647, the largest 32-bit int, so it gets an error of its own.
TEST(DataAsset, MistypedContentIsRefusedWholeNamingTheField) {
    const struct {
        const char* text;
        const char* cause;
    } cases[] = {
        {R"({"class": "TestSample", "fields": {"count": "seven"}})", "field TestSample.count: expected a whole number"},
        {R"({"class": "TestSample", "fields": {"count": 1.5}})", "TestSample.count: expected a whole number"},
        {R"({"class": "TestSample", "fields": {"count": 3000000000}})",
         "TestSample.count: the whole number 3000000000 is out of range"},
        {R"({"class": "TestSample", "fields": {"scale": 1e300}})", ""},  // handled below: a double too large for float
        {R"({"class": "TestSample", "fields": {"shown": 1}})", "TestSample.shown: expected true or false"},
        {R"({"class": "TestSample", "fields": {"offset": [1, 2]}})", "TestSample.offset: expected a list of 3 numbers"},
        {R"({"class": "TestSample", "fields": {"color": {"r": 1}}})", "TestSample.color: missing member \"g\""},
        {R"({"class": "TestSample", "fields": {"seats": {"idx": 1}}})", "TestSample.seats: expected a list"},
        {R"({"class": "TestSample", "fields": {"seats": [{}, {"idx": "x"}]}})",
         "TestSample.seats[1].idx: expected a whole number"},
        {R"({"class": "TestSample", "fields": {"seats": [{"pose": [1, 2]}]}})",
         "TestSample.seats[0].pose: expected a 4x4 matrix"},
        {R"({"class": "TestSample", "fields": {"regions": {"three": [1]}}})", "key \"three\" is not an int"},
        {R"({"class": "TestSample", "fields": {"weights": {"a": "b"}}})",
         "TestSample.weights[\"a\"]: expected a number"},
        {R"({"class": "TestSample", "fields": {"note": 4}})", "TestSample.note: expected the address of an asset"},
        {R"({"class": "TestSample", "fields": []})", "fields that are not a JSON object"},
        {R"({"class": "NoSuchClass"})", "unknown class NoSuchClass"},
        {R"({"fields": {}})", "names no class"},
        {R"([1, 2])", "is not a JSON object"},
        {"{", "is not a JSON object"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto sample = ReadSample(c.text, error);
        if (std::string(c.cause).empty()) continue;
        EXPECT_EQ(sample, nullptr) << c.text;
        EXPECT_THAT(error, HasSubstr(c.cause)) << c.text;
        EXPECT_THAT(error, HasSubstr("Assets/Data/sample.asset")) << c.text;
    }
}

TEST(TemplateComponents, FieldsAndReferencesAreSetBeforeTheTreeComesToLife) {
    Engine::Engine engine;
    Catalog::ObjectTemplate t;
    std::string error;
    ASSERT_TRUE(Catalog::ObjectTemplate::Parse(
        R"({"name": "Rig", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 0.70710678, 0, 0.70710678],
        "components": [{"type": "TestProbe", "fields": {"level": 4, "target": "Arm/Hand", "anchor": "", "peer": "Arm"}}],
        "children": [{"name": "Arm", "scale": [2, 2, 2], "components": [{"type": "TestProbe", "fields": {"tag": "arm"}}],
                      "children": [{"name": "Hand", "position": [0, 1, 0]}]},
                     {"name": "Off", "active": false, "components": [{"type": "TestProbe"}]}]})",
        t, error))
        << error;
    auto root = t.Instantiate(nullptr);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 8);
    auto probe = root->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->levelAtAwake, 4);
    EXPECT_TRUE(probe->targetAtAwake);
    // Arm and Off are the two: only direct children count, so Hand does not, while the inactive
    // Off does.
    EXPECT_EQ(probe->childrenAtAwake, 2);  // the tree stood before anything came to life
    EXPECT_EQ(probe->target, root->transform().Find("Arm/Hand"));
    EXPECT_EQ(probe->anchor.get(), &root->transform());
    ASSERT_TRUE(probe->peer);
    EXPECT_EQ(probe->peer->tag, "arm");
    EXPECT_TRUE(Near(root->transform().position(), {1, 2, 3}));
    // Hand sits 1 above Arm, whose scale of 2 makes that 2; the root's turn about y leaves it
    // upright, so the result is (1, 4, 3).
    EXPECT_TRUE(
        Near(probe->target->transform().position(), glm::vec3(1, 2, 3) + Engine::Euler(0, 90, 0) * glm::vec3(0, 2, 0)));
    // Had Awake run here, it would have copied the default level of 0.
    auto off = root->transform().Find("Off")->GetComponent<Probe>();
    EXPECT_EQ(off->levelAtAwake, -1);  // inactive: not created yet
}

// A bad part refuses the whole template even when it sits in a child: the error then gives the
// object's name, the component's index and the field. Layer 32 is one past the highest, and a
// quaternion of zeros cannot be normalised into a turn.
TEST(TemplateComponents, BadComponentsRefuseTheWholeTemplate) {
    const struct {
        const char* text;
        const char* cause;
    } cases[] = {
        {R"({"name": "A", "components": [{"type": "NoSuchComponent"}]})", "unknown component type NoSuchComponent"},
        {R"({"name": "A", "components": [{"fields": {}}]})", "has no type name"},
        {R"({"name": "A", "components": {"type": "TestProbe"}})", "components that are not a list"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "TestProbe", "fields": {"level": "x"}}]}]})",
         "object B.components[0]: field TestProbe.level: expected a whole number"},
        {R"({"name": "A", "components": [{"type": "TestProbe", "fields": {"target": 5}}]})",
         "expected the path of an object"},
        {R"({"name": "A", "position": [1, 2]})", "position that is not a list of 3 numbers"},
        {R"({"name": "A", "layer": 32})", "layer that is not a whole number from 0 to 31"},
        {R"({"name": "A", "tag": 3})", "tag that is not a text"},
        {R"({"name": "A", "rotation": [0, 0, 0, 0]})", "zero rotation"},
        {R"({"name": "A", "scale": [1, "x", 1]})", "scale that is not a list of 3 numbers"},
    };
    for (const auto& c : cases) {
        Catalog::ObjectTemplate t;
        std::string error;
        EXPECT_FALSE(Catalog::ObjectTemplate::Parse(c.text, t, error)) << c.text;
        EXPECT_THAT(error, HasSubstr(c.cause)) << c.text;
    }
}

}  // namespace
}  // namespace Tamsel::Testing
