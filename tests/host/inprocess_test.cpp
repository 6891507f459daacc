// The in-process host: objects by Java class name, calls by name and Java types with their
// descriptors and call texts, scripted answers and exceptions, and classes that cannot be made.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/host/InProcessHost.h"

namespace Tamsel::Java {
namespace {

// One argument list goes through both renderings, so the descriptor and the call text are held to
// the same nine values.
TEST(JavaValue, DescriptorsAndCallTextsFollowJava) {
    auto proxy = std::make_shared<InProcessProxy>("com.tamsel.app.unity.AndroidJavaProxyListener", nullptr);
    // The values are picked for their edges. 1LL << 40 is 1099511627776, which no int can hold,
    // 2.0f must keep its ".0" in the text, and the String holds a quote and a line feed that have
    // to be escaped.
    const JavaValue args[] = {JavaValue::Int(-3),      JavaValue::Long(1LL << 40),      JavaValue::Float(0.5f),
                              JavaValue::Float(2.0f),  JavaValue::Boolean(true),        JavaValue::String("a\"b\n"),
                              JavaValue::NullString(), JavaValue::IntArray({701, 702}), JavaValue::Object(proxy)};
    // A null String still counts as a String here, and the proxy goes by the full name of its
    // interface with slashes for dots. The result type follows the closing parenthesis.
    EXPECT_EQ(MethodDescriptor(args, JavaType::String),
              "(IJFFZLjava/lang/String;Ljava/lang/String;[ILcom/tamsel/app/unity/AndroidJavaProxyListener;)Ljava/lang/"
              "String;");
    // The text, unlike the descriptor, does show null, and it cuts the proxy's class to its simple
    // name.
    EXPECT_EQ(CallText("m", args),
              "m(int -3, long 1099511627776, float 0.5, float 2.0, boolean true, String \"a\\\"b\\n\", String null, "
              "int[] [701, 702], AndroidJavaProxyListener proxy)");
    EXPECT_EQ(MethodDescriptor({}, JavaType::Void), "()V");
    EXPECT_EQ(CallText("leaveRoom", {}), "leaveRoom()");
    // null is not "".
    EXPECT_FALSE(JavaValue::NullString() == JavaValue::String(""));
    EXPECT_TRUE(JavaValue::NullString().isNull());
    EXPECT_FALSE(JavaValue::String("").isNull());
    // Reading a value as another type is a mistake of the C++ caller, so it raises
    // std::logic_error and not a JavaException.
    EXPECT_THROW((void)JavaValue::Int(1).AsString(), std::logic_error);
}

// A factory that throws and a name nobody registered look alike to the caller: both give a null
// object, and the JavaException does not get out of Create.
TEST(InProcessHost, MakesObjectsByClassNameOrNone) {
    InProcessHost host;
    host.RegisterClass("com.x.Made", [] { return std::make_shared<ScriptedObject>("com.x.Made"); });
    host.RegisterClass("com.x.Refuses", []() -> std::shared_ptr<HostObject> {
        throw JavaException("java.lang.IllegalStateException", "no");
    });
    const auto made = host.Create("com.x.Made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->className(), "com.x.Made");
    EXPECT_EQ(host.Create("com.x.Refuses"), nullptr);
    EXPECT_EQ(host.Create("com.x.Missing"), nullptr);
}

TEST(ScriptedObject, RecordsEveryCallAndAnswersAsScripted) {
    ScriptedObject o("com.x.Channel");
    EXPECT_EQ(o.CallString("getSign"), std::nullopt);  // nothing scripted: the zero value
    EXPECT_EQ(o.CallInt("isNetworkReachabilityStatus"), 0);
    o.Answer("getSign", JavaValue::String("s"));
    o.Answer("getAudioOutputVol", JavaValue::Float(0.25f));
    EXPECT_EQ(o.CallString("getSign"), "s");
    EXPECT_FLOAT_EQ(o.CallFloat("getAudioOutputVol"), 0.25f);
    o.CallVoid("showToast", "t", "", 2);

    const auto calls = o.Calls();
    // Two unscripted calls, two scripted ones and showToast make five. A call is recorded whether
    // or not it has an answer.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[4].signature, "showToast(Ljava/lang/String;Ljava/lang/String;I)V");
    EXPECT_EQ(calls[4].text, "showToast(String \"t\", String \"\", int 2)");

    // An answer of another type than the call's result fails as a Java cast would.
    EXPECT_THROW(o.CallInt("getSign"), JavaException);
    // The exception takes the place of the answer "s" that was scripted above for the same name.
    o.Throw("getSign", "java.lang.IllegalStateException", "host says no");
    try {
        o.CallString("getSign");
        FAIL();
    } catch (const JavaException& e) {
        EXPECT_EQ(e.className(), "java.lang.IllegalStateException");
        EXPECT_EQ(e.message(), "host says no");
        EXPECT_STREQ(e.what(), "java.lang.IllegalStateException: host says no");
    }
    // Unscript does not bring the earlier "s" back: the method falls to its zero value, a null
    // String.
    o.Unscript("getSign");
    EXPECT_EQ(o.CallString("getSign"), std::nullopt);
}

TEST(ScriptedObject, DeclaredMethodsAreTheOnlyOnes) {
    ScriptedObject o("com.x.Channel");
    // After a Declare, a call has to match both the name and the whole descriptor.
    o.Declare("onUnityLog", "(ILjava/lang/String;Ljava/lang/String;)V");
    o.CallVoid("onUnityLog", 3, "tag", "text");
    // The same name with other Java types is another method, which does not exist.
    try {
        o.CallVoid("onUnityLog", 3L, "tag", "text");
        FAIL();
    } catch (const JavaException& e) {
        EXPECT_EQ(e.className(), "java.lang.NoSuchMethodError");
        EXPECT_EQ(e.message(), "onUnityLog(JLjava/lang/String;Ljava/lang/String;)V");
    }
    // The arguments match here, but the String result makes the descriptor end in the String type
    // where V was declared.
    EXPECT_THROW(o.CallString("onUnityLog", 3, "tag", "text"), JavaException);
    // Of the three calls only the first was accepted, so refused calls leave no record.
    EXPECT_EQ(o.Calls().size(), 1u);
}

}  // namespace
}  // namespace Tamsel::Java
