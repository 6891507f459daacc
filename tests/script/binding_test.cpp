// The binding layer: members in one line each, classes with bases, value types and their
// operations, C++ exceptions as script errors.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/script/Binding.h"
#include "platform/script/ValueTypes.h"
#include "tests/script/ScriptTestSupport.h"

namespace Tamsel::Script {
namespace {

using Testing::RunChunk;

// Binds two small C++ classes and the vector and quaternion types into a new script state, then
// lets Lua chunks exercise them. RunChunk returns an empty text when a chunk runs to its end, so
// comparing with "" turns the Lua asserts into test conditions and shows the script error when one
// fails. Wrong use is checked by looking for a phrase in that error. The static function See
// carries an object back to C++ by storing it in lastSeen.
struct Animal {
    virtual ~Animal() = default;
    std::string name = "animal";
    int legs = 4;
    std::string Speak() const { return name + " speaks"; }
    int Add(int a, int b) { return a + b; }
};
struct Dog : Animal {
    bool good = true;
    void Fail() { throw std::runtime_error("dog failure"); }
};

// Shares ownership with the script, so the object can still be examined when the chunk and its
// local d are gone.
std::shared_ptr<Animal> lastSeen;

void Bind(lua_State* L) {
    // legs has only a Getter, so a script can read it but not assign it, unlike name, which is a
    // Field. Rename is no member of the class: a lambda works as a method when its first parameter
    // takes the object.
    ClassBuilder<Animal>(L, "Zoo.Animal")
        .Field("name", &Animal::name)
        .Getter("legs", &Animal::legs)
        .Method("Speak", &Animal::Speak)
        .Method("Add", &Animal::Add)
        .Method("Rename", [](Animal& a, std::string n) { a.name = std::move(n); });
    // Base<Animal> does two things for a Dog: it finds name, legs and Speak on it, and it lets the
    // Dog pass where See wants an Animal.
    ClassBuilder<Dog>(L, "Zoo.Dog")
        .Base<Animal>()
        .Field("good", &Dog::good)
        .Method("Fail", &Dog::Fail)
        .Static("New", [] { return std::make_shared<Dog>(); })
        .Static("See", [](std::shared_ptr<Animal> a) { lastSeen = std::move(a); })
        .StaticGetter("Count", [] { return 7; });
}

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        domain = ScriptDomain::Create();
        Bind(domain->state());
        RegisterValueTypes(domain->state());
    }
    std::shared_ptr<ScriptDomain> domain;
};

TEST_F(BindingTest, MembersStaticsAndBases) {
    EXPECT_EQ(RunChunk(*domain, R"L(
        local d = Zoo.Dog.New()
        assert(d.name == "animal" and d.legs == 4 and d.good == true)
        d.name = "rex"; d.good = false
        assert(d:Speak() == "rex speaks" and d:Add(2, 3) == 5 and d.good == false)
        d:Rename("max")
        assert(d.name == "max" and Zoo.Dog.Count == 7)
        assert(tostring(d) == "Zoo.Dog")
        Zoo.Dog.See(d)
    )L"),
              "");
    ASSERT_TRUE(lastSeen);
    EXPECT_EQ(lastSeen->name, "max");
    // The pointer type changed on the way through See but the object did not: it is still the Dog
    // made by New, not an Animal copied out of it.
    EXPECT_TRUE(dynamic_cast<Dog*>(lastSeen.get()));
}

TEST_F(BindingTest, WrongUseIsAScriptError) {
    struct Case {
        const char* code;
        const char* expected;
    };
    // Argument numbers count the object itself: in Add(1, 'x') the Dog is #1, the 1 is #2 and 'x'
    // is #3. A number with a fraction is refused for an int parameter and not cut to 2.
    const Case cases[] = {
        {"Zoo.Dog.New():Fail()", "dog failure"},
        {"Zoo.Dog.New().legs = 3", "no writable member 'legs'"},
        {"Zoo.Dog.New():Add(1, 'x')", "bad argument #3"},
        {"Zoo.Dog.New():Add(1, 2.5)", "an integer"},
        {"Zoo.Dog.New().Speak()", "call methods with ':'"},
        {"Zoo.Dog.See(Vector3(1, 2, 3))", "Animal expected"},
        {"Zoo.Dog.Count = 3", "no writable static member"},
    };
    for (const auto& c : cases) {
        const std::string error = RunChunk(*domain, c.code);
        // This also fails when the chunk wrongly succeeds, since the expected phrase is not in an
        // empty error.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.code << " -> " << error;
    }
}

TEST_F(BindingTest, VectorOperations) {
    // Equality allows a small tolerance: 1 + 1e-7 counts as 1, while 1.001 does not. Lerp limits
    // its factor to 1, so 2 gives the end point. Normalizing the zero vector gives zero and no
    // division error. Vector3.zero hands out a new value each time, so setting v.y leaves the
    // constant at 0.
    EXPECT_EQ(RunChunk(*domain, R"L(
        local a, b = Vector3(1, 2, 3), Vector3.new(4, 5, 6)
        assert(a + b == Vector3(5, 7, 9) and b - a == Vector3(3, 3, 3))
        assert(a * 2 == Vector3(2, 4, 6) and 2 * a == a * 2 and a / 2 == Vector3(0.5, 1, 1.5) and -a == Vector3(-1, -2, -3))
        assert(Vector3.Dot(a, b) == 32 and a:Dot(b) == 32)
        assert(Vector3.Cross(Vector3.right, Vector3.up) == Vector3.forward)
        assert(math.abs(Vector3.Distance(Vector3.zero, Vector3(3, 4, 0)) - 5) < 1e-6)
        assert(math.abs(Vector3(3, 4, 0).magnitude - 5) < 1e-6 and Vector3(3, 4, 0).sqrMagnitude == 25)
        assert(Vector3(0, 0, 5).normalized == Vector3.forward and Vector3.Normalize(Vector3.zero) == Vector3.zero)
        assert(Vector3(1, 1, 1) == Vector3(1, 1, 1 + 1e-7) and Vector3(1, 1, 1) ~= Vector3(1, 1, 1.001))
        assert(Vector3.Lerp(Vector3.zero, Vector3.one, 2) == Vector3.one)
        local v = Vector3.zero; v.y = 3; assert(v.y == 3 and Vector3.zero.y == 0)
        assert(tostring(Vector3(1, 2, 3)) == "(1.00, 2.00, 3.00)")
        local p = Vector2(1, 2)
        assert(p * Vector2(3, 4) == Vector2(3, 8) and Vector2.one == Vector2(1, 1) and p.x == 1)
    )L"),
              "");
}

TEST_F(BindingTest, RotationOperations) {
    // Angles are in degrees and are read back as positive values, so a turn of -90 returns as 270.
    // They pass through quaternions and lose a little precision, which is why near allows 1e-3. In
    // a product the right factor acts first, so the Z turn stands last in zxy.
    EXPECT_EQ(RunChunk(*domain, R"L(
        local function near(a, b) return math.abs(a - b) < 1e-3 end
        local q = Quaternion.Euler(0, 90, 0)
        local v = q * Vector3.forward
        assert(v == Vector3.right, tostring(v))
        assert(Quaternion.identity * Vector3.up == Vector3.up)
        local e = Quaternion.Euler(10, 20, 30).eulerAngles
        assert(near(e.x, 10) and near(e.y, 20) and near(e.z, 30), tostring(e))
        assert(near(Quaternion.Euler(0, -90, 0).eulerAngles.y, 270))
        assert(near(Quaternion.Angle(Quaternion.identity, q), 90))
        local half = Quaternion.Slerp(Quaternion.identity, q, 0.5)
        assert(near(Quaternion.Angle(Quaternion.identity, half), 45))
        assert(q * Quaternion.Inverse(q) == Quaternion.identity)
        assert(near(Quaternion.Dot(q, q), 1))
        assert(Quaternion.AngleAxis(90, Vector3.up) == q)
        -- Z is applied first, then X, then Y.
        local zxy = Quaternion.Euler(0, 90, 0) * Quaternion.Euler(90, 0, 0) * Quaternion.Euler(0, 0, 90)
        assert(Quaternion.Euler(90, 90, 90) == zxy)
    )L"),
              "");
}

}  // namespace
}  // namespace Tamsel::Script
