// Script functions as typed callbacks: argument conversion, result checks, the invalid-cast
// error of a callback of another signature, the Ed25519 check.
#include <gtest/gtest.h>

#include <functional>

#include "platform/delegate/Delegate.h"
#include "platform/script/Callbacks.h"
#include "platform/script/Ed25519.h"
#include "platform/script/ValueTypes.h"
#include "tests/script/ScriptTestSupport.h"

namespace Tamsel::Script {
namespace {

using Testing::RunChunk;

// Stores Lua functions in C++ callback fields and calls them from C++. A chunk assigns a function
// through Test.Holder.Instance, the binding wraps it in the field's own callback type, and calling
// the field converts the arguments, runs the script and checks its result. The wrapper depends on
// the script state that made it, so its behaviour changes once that state is gone. The last two
// tests stand apart and cover Ed25519 signatures and the hex form of keys.
struct Holder {
    std::function<bool(int)> predicate;
    std::function<void(std::string, float)> onText;
    Common::Delegate<float> onValue;
    std::function<int(glm::vec3)> measure;
};
// Global so that the Instance getter can return it without a capture. It outlives the fixture's
// domain: the callbacks stay in it until the next SetUp, so they must bear being released after
// their state has closed.
std::shared_ptr<Holder> holder;

struct ConvertedTarget {};  // stands for a module callback type with a registered conversion
using Converted = std::function<void(float)>;

class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        holder = std::make_shared<Holder>();
        domain = ScriptDomain::Create();
        lua_State* L = domain->state();
        RegisterValueTypes(L);
        RegisterCallbackTypes(L);
        // The results are not used; the calls serve to make the two signatures known.
        // Tamsel.Delegate looks a signature up by name, such as Action<Int32>, and raises an error
        // for a name it cannot find.
        SignatureOf<void(int)>();
        SignatureOf<void(float)>();
        RegisterConversion<Common::Delegate<float>, void(float)>("UnityAction<Single>");
        ClassBuilder<Holder>(L, "Test.Holder")
            .Field("predicate", &Holder::predicate)
            .Field("onText", &Holder::onText)
            .Field("onValue", &Holder::onValue)
            .Field("measure", &Holder::measure)
            .StaticGetter("Instance", [] { return holder; });
    }
    std::shared_ptr<ScriptDomain> domain;
};

TEST_F(SignatureTest, PlainFunctionsBecomeTypedCallbacks) {
    ASSERT_EQ(RunChunk(*domain, R"L(
        local h = Test.Holder.Instance
        h.predicate = function(n) return n > 2 end
        h.onText = function(s, f) seen = s .. ":" .. f end
        h.measure = function(v) return math.floor(v.x + v.y + v.z) end
    )L"),
              "");
    EXPECT_TRUE(holder->predicate(3));
    EXPECT_FALSE(holder->predicate(1));
    // 1.5 has an exact float value, so the text the script builds is exactly a:1.5.
    holder->onText("a", 1.5f);
    EXPECT_EQ(holder->measure(glm::vec3(1, 2, 3)), 6);
    EXPECT_EQ(RunChunk(*domain, "assert(seen == 'a:1.5', seen)"), "");
}

TEST_F(SignatureTest, ResultsAreCheckedAndErrorsThrown) {
    // The argument picks the fault: 0 returns a string where a bool is due, 1 returns nothing, and
    // 2 returns one value too many. Each is an error; nothing is converted by truth value or
    // dropped.
    ASSERT_EQ(RunChunk(*domain, R"L(
        local h = Test.Holder.Instance
        h.predicate = function(n) if n == 0 then return "yes" elseif n == 1 then return end return true, 2 end
        h.onText = function() error("listener failed") end
    )L"),
              "");
    EXPECT_THROW(holder->predicate(0), InvalidCastError);
    EXPECT_THROW(holder->predicate(1), InvalidCastError);
    EXPECT_THROW(holder->predicate(2), InvalidCastError);
    // Caught by hand because the text is needed, not just the type. FAIL covers the case that the
    // script error does not reach C++ at all.
    try {
        holder->onText("x", 0);
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("listener failed"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("stack traceback"), std::string::npos);
    }
}

TEST_F(SignatureTest, TypedDelegateOfAnotherSignatureFailsWhenCalled) {
    ASSERT_EQ(RunChunk(*domain, R"L(
        local h = Test.Holder.Instance
        h.onValue = Tamsel.Delegate("Action<Int32>", function(n) got = n end)
    )L"),
              "");
    ASSERT_TRUE(holder->onValue);  // made without complaint
    // The signature decides, not the value: 1.0 would fit an int, yet a callback made for
    // void(int) cannot be called with a float. The mismatch shows only here, at the first call.
    EXPECT_THROW(holder->onValue(1.0f), InvalidCastError);
    ASSERT_EQ(RunChunk(*domain, R"L(
        Test.Holder.Instance.onValue = Tamsel.Delegate("Action<Single>", function(n) got = n end)
    )L"),
              "");
    holder->onValue(2.5f);
    EXPECT_EQ(RunChunk(*domain, "assert(got == 2.5)"), "");
    EXPECT_NE(RunChunk(*domain, "Tamsel.Delegate('Action<Nope>', print)").find("no callback signature"),
              std::string::npos);
}

TEST_F(SignatureTest, SameFunctionMakesEqualDelegates) {
    ASSERT_EQ(RunChunk(*domain, "f = function(x) end; Test.Holder.Instance.onValue = f"), "");
    // A copy, since the next assignment replaces the field.
    const auto first = holder->onValue;
    ASSERT_EQ(RunChunk(*domain, "Test.Holder.Instance.onValue = f"), "");
    EXPECT_TRUE(first == holder->onValue);
    // Equality goes by function object and not by content: f is a global and so the same object in
    // both earlier chunks, while this function has the same body but is a new one.
    ASSERT_EQ(RunChunk(*domain, "Test.Holder.Instance.onValue = function(x) end"), "");
    EXPECT_FALSE(first == holder->onValue);
}

TEST_F(SignatureTest, CallbacksOfAClosedStateDoNothingOrThrow) {
    ASSERT_EQ(RunChunk(*domain, R"L(
        Test.Holder.Instance.onText = function() end
        Test.Holder.Instance.predicate = function() return true end
    )L"),
              "");
    // This must be the last reference. If the callbacks kept the state alive, predicate would
    // still return true. A void callback can quietly do nothing, but one that owes a bool has no
    // answer to give and throws.
    domain.reset();
    EXPECT_NO_THROW(holder->onText("x", 1));
    EXPECT_THROW(holder->predicate(1), ScriptError);
}

TEST_F(SignatureTest, ModuleCallbacksAreCallableFromScripts) {
    int called = 0;
    holder->predicate = [&](int n) {
        ++called;
        return n == 4;
    };
    EXPECT_EQ(RunChunk(*domain, "assert(Test.Holder.Instance.predicate(4) == true)"), "");
    // One call in C++ for one in the script: reading the field hands over the callback without
    // running it.
    EXPECT_EQ(called, 1);
}

TEST(Ed25519, SignsAndVerifies) {
    const auto seed = Ed25519NewSeed();
    ASSERT_TRUE(seed);
    const auto publicKey = Ed25519PublicKey(*seed);
    const std::vector<uint8_t> message = {'H', 'o', 't'};
    auto signature = Ed25519Sign(*seed, message);
    EXPECT_TRUE(Ed25519Verify(publicKey, message, signature));
    // One changed bit must be enough to make the signature invalid.
    signature[5] ^= 1;
    EXPECT_FALSE(Ed25519Verify(publicKey, message, signature));
    // A signature is 64 bytes long. A shorter one must be refused by its length, not read beyond
    // its end.
    EXPECT_FALSE(Ed25519Verify(publicKey, message, std::span<const uint8_t>(signature.data(), 10)));
    // Space around the digits is ignored, as when a key is read from a text file with a final
    // newline. A key is 32 bytes, so 64 digits: "abc" fails by length, and the 64 letters g have
    // the right length but are not hex.
    EXPECT_EQ(ParseKeyHex(" " + ToHex(publicKey) + "\n"), publicKey);
    EXPECT_FALSE(ParseKeyHex("abc"));
    EXPECT_FALSE(ParseKeyHex(std::string(64, 'g')));
}

TEST(Ed25519, KnownVector) {
    // The first test vector of the Ed25519 definition (empty message).
    const auto seed = ParseKeyHex("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
    ASSERT_TRUE(seed);
    // Signing and verifying could share a mistake and still agree with each other, so the results
    // are also held against fixed values. That works for the signature because Ed25519 uses no
    // random number when signing: the same seed and message give the same 64 bytes.
    EXPECT_EQ(ToHex(Ed25519PublicKey(*seed)), "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    EXPECT_EQ(ToHex(Ed25519Sign(*seed, {})),
              "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0"
              "595bbe24655141438e7a100b");
}

}  // namespace
}  // namespace Tamsel::Script
