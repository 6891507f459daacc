// The object stream reader: a graph of every record kind survives the writer and the reader,
// class names are read as the stream writes them, and bad streams are refused with their
// cause and byte offset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/objstream/Reader.h"
#include "platform/objstream/TypeName.h"
#include "tools/objstream/Writer.h"

namespace tamsel::objstream {
namespace {

// Little-endian stream bytes, written by hand.
struct Bytes {
    std::vector<uint8_t> data;
    // Returns the object itself so that calls chain. A chain that starts from a temporary Bytes()
    // must be copied into a variable or used within the same statement, since the reference dies
    // with the temporary.
    Bytes& U8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v) {
        // Lowest byte first, shifted as unsigned so that a negative number gives its two's
        // complement bytes: -1 becomes FF FF FF FF.
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // A single length byte, then the bytes of the text. The format's lengths hold seven bits to a
    // byte, so this works for texts of up to 127 bytes; the longest here has 33.
    Bytes& Text(const std::string& s) {
        U8(static_cast<uint8_t>(s.size()));
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // Record kind 0, the root's object id, the header id, then format version 1.0. That makes 17
    // bytes, so the first record of a stream begins at offset 17 and the root id stands at offset
    // 1.
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // A class "Box" of library 2 with one Int32 member "n" = 5, and "Library".
    Bytes& Box(int32_t id) {
        // The library record takes 9 bytes and the class record 25, 34 in all, with the member's
        // value in the last four. The library record has to come first, because the class record
        // refers to library 2 by number.
        return U8(12).I32(2).Text("Lib").U8(5).I32(id).Text("Box").I32(1).Text("n").U8(0).U8(8).I32(2).I32(5);
    }
    // A stream without this record is refused even when its objects are complete.
    Bytes& End() { return U8(11); }
    size_t size() const { return data.size(); }
};

// Names are listed without their namespace. The size, depth and count caps keep their defaults, so
// a test that needs a lower cap sets it on the result.
ReadOptions BoxOptions() {
    ReadOptions options;
    options.allowedClasses = {"Box", "Holder"};
    return options;
}

// The names and the types are matched by position, and an object of this class must give its
// twelve values in the same order. The member "none" is declared as an object, so that it can
// carry a boxed primitive.
std::shared_ptr<ClassInfo> HolderClass() {
    auto info = std::make_shared<ClassInfo>();
    info->name = "Sample.Holder";
    info->library = "Sample, Version=1.0.0.0";
    info->memberNames = {"flag", "count", "big",   "ratio",   "half",    "text",
                         "none", "items", "words", "numbers", "objects", "self"};
    using T = MemberType;
    info->memberTypes = {T::Primitive(PrimitiveType::Boolean),
                         T::Primitive(PrimitiveType::Int32),
                         T::Primitive(PrimitiveType::Int64),
                         T::Primitive(PrimitiveType::Double),
                         T::Primitive(PrimitiveType::Single),
                         T::Of(BinaryType::String),
                         T::Of(BinaryType::Object),
                         T::Class("Sample.Holder[]", info->library),
                         T::Of(BinaryType::StringArray),
                         T::Primitive(PrimitiveType::Int16, BinaryType::PrimitiveArray),
                         T::Of(BinaryType::ObjectArray),
                         T::Class("Sample.Holder", info->library)};
    return info;
}

// The graph is built from the leaves up, since an array or object can refer only to ids already
// handed out. After reading, the checks start at the root and follow ids, so they do not depend on
// the order of the records.
TEST(ObjectStream, EveryRecordKindSurvivesWriterAndReader) {
    GraphBuilder b;
    const auto holder = HolderClass();
    // Text outside ASCII makes the byte length (13) differ from the number of characters (9). The
    // id is used in three places: element 300 of words, element 1 of objects and the root's
    // "text".
    const int32_t shared = b.String("shared 文字");
    // Runs of 300 and 399 nulls: one of each null-run record.
    std::vector<Value> nulls(700, Value::Null());
    nulls[300] = Value::Reference(shared);
    const int32_t words = b.Array(ArrayForm::SingleString, MemberType::Of(BinaryType::String), nulls);
    // The bits 0xFFFF must come back as -1, which shows that a 16-bit value is sign-extended when
    // read.
    const int32_t numbers =
        b.Array(ArrayForm::SinglePrimitive, MemberType::Primitive(PrimitiveType::Int16),
                {Value::FromBits(PrimitiveType::Int16, 0xFFFF), Value::FromBits(PrimitiveType::Int16, 7)});
    // One value for each of the class's members, in order. The five primitives cannot be null and
    // are zero; the other seven are null.
    std::vector<Value> emptyMembers{Value::Boolean(false), Value::Int32(0),  Value::FromBits(PrimitiveType::Int64, 0),
                                    Value::Double(0),      Value::Single(0), Value::Null(),
                                    Value::Null(),         Value::Null(),    Value::Null(),
                                    Value::Null(),         Value::Null(),    Value::Null()};
    const int32_t inner = b.Object(holder, emptyMembers, true);  // written in place, then by id
    // An array in binary form names its element class and library itself. Its first element is the
    // object to be written in place, so that object's record lies inside the array's.
    const int32_t items = b.Array(ArrayForm::Binary, MemberType::Class("Sample.Holder", holder->library),
                                  {Value::Reference(inner), Value::Null(), Value::Null()});
    const int32_t objects = b.Array(ArrayForm::SingleObject, MemberType::Of(BinaryType::Object),
                                    {Value::Int32(42), Value::Reference(shared), Value::Null()});
    // 1 << 40 would become 0 if it were cut to 32 bits. The seventh value is the Single 1.5 in the
    // object member "none", which has to be written with its own type because the member's
    // declaration gives none.
    const int32_t root = b.Object(
        holder, {Value::Boolean(true), Value::Int32(-7), Value::FromBits(PrimitiveType::Int64, uint64_t{1} << 40),
                 Value::Double(0.1), Value::Single(-2.5f), Value::Reference(shared), Value::Single(1.5f),
                 Value::Reference(items), Value::Reference(words), Value::Reference(numbers), Value::Reference(objects),
                 Value::Null()});
    Graph graph = b.Finish(root);
    const std::vector<uint8_t> bytes = Write(graph);

    ReadOptions options;
    // The bare name admits "Sample.Holder". The member type "Sample.Holder[]" needs no entry of
    // its own.
    options.allowedClasses = {"Holder"};
    const Graph read = Read(bytes, options);
    const Node* r = read.Root();
    // Stops the test here, because the lines below dereference the root.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->classInfo->name, "Sample.Holder");
    EXPECT_EQ(r->classInfo->library, "Sample, Version=1.0.0.0");
    EXPECT_TRUE(r->Member("flag")->AsBoolean());
    EXPECT_EQ(r->Member("count")->AsSigned(), -7);
    EXPECT_EQ(r->Member("big")->AsSigned(), int64_t{1} << 40);
    // Exact comparison is right even for 0.1: the 64 bits are carried over unchanged, with no
    // arithmetic or text in between.
    EXPECT_EQ(r->Member("ratio")->AsDouble(), 0.1);
    EXPECT_EQ(r->Member("half")->AsSingle(), -2.5f);
    EXPECT_TRUE(r->Member("none")->IsPrimitive(PrimitiveType::Single));  // a boxed primitive in an object member
    const Node* text = read.Find(r->Member("text")->id());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "shared 文字");
    const Node* w = read.Find(r->Member("words")->id());
    ASSERT_EQ(w->values.size(), 700u);
    EXPECT_EQ(w->values[300].id(), text->id);  // one string, referred to twice
    // The two ends of the first run and the end of the second. A run counted one short or one long
    // would move the string away from element 300 or change the length of 700.
    EXPECT_TRUE(w->values[0].IsNull() && w->values[299].IsNull() && w->values[699].IsNull());
    const Node* n = read.Find(r->Member("numbers")->id());
    EXPECT_EQ(n->values[0].AsSigned(), -1);
    const Node* i = read.Find(r->Member("items")->id());
    ASSERT_EQ(i->values.size(), 3u);
    const Node* in = read.Find(i->values[0].id());
    EXPECT_EQ(in->classInfo, r->classInfo);  // the second object of the class came by id
    // The flag is kept on reading, so that writing the graph again can put this object in place
    // once more.
    EXPECT_TRUE(in->inlined);
    const Node* o = read.Find(r->Member("objects")->id());
    EXPECT_EQ(o->values[0], Value::Int32(42));

    // Written again, the bytes are the same.
    EXPECT_EQ(Write(read), bytes);
}

// The root has the highest 32-bit id and holds in place an object with the lowest one, while the
// library has id 1. A writer that took "highest object id plus one" for its library would overflow
// here.
TEST(ObjectStream, ObjectIdsAtTheEndsOfTheRangeLeaveRoomForLibraryIds) {
    // Library ids are numbers no object uses, whatever the objects' ids.
    const Bytes stream = Bytes()
                             .Header(0x7FFFFFFF)
                             .U8(12)
                             .I32(1)
                             .Text("Lib")
                             .U8(5)
                             .I32(0x7FFFFFFF)
                             .Text("Box")
                             .I32(1)
                             .Text("next")
                             .U8(2)
                             .I32(1)
                             .U8(1)
                             .I32(-0x7FFFFFFF - 1)
                             .I32(0x7FFFFFFF)
                             .U8(10)
                             .End();
    const Graph graph = Read(stream.data, BoxOptions());
    // The writer may number the library differently, so the checks go by the library's name and
    // not its id.
    const Graph again = Read(Write(graph), BoxOptions());
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again.Root()->classInfo->library, "Lib");
    // The lowest 32-bit number is spelled as a subtraction because 0x80000000 would be an unsigned
    // literal.
    EXPECT_TRUE(again.Find(-0x7FFFFFFF - 1));
}

TEST(ObjectStream, ClassNamesAreReadAsWritten) {
    // Each argument stands in its own brackets with its library after the first comma; version,
    // culture and key token are dropped. In "Export.Tables+PoseAniConfig" the name is the part
    // after the plus sign, that of the nested class.
    const auto name = ParseTypeName(
        "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[Export.Tables+PoseAniConfig, Export, Version=0.0.0.0]]");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->ns, "System.Collections.Generic");
    EXPECT_EQ(name->name, "Dictionary`2");
    ASSERT_EQ(name->arguments.size(), 2u);
    EXPECT_EQ(name->arguments[0].name, "Int32");
    EXPECT_EQ(name->arguments[0].library, "mscorlib");
    EXPECT_EQ(name->arguments[1].name, "PoseAniConfig");
    EXPECT_EQ(name->arguments[1].library, "Export");
    EXPECT_EQ(name->Display(), "Dictionary`2[Int32,PoseAniConfig]");

    // Pairs of a written name and its display, which leaves out namespaces and libraries at every
    // level but keeps the argument count and the array brackets. An argument in single brackets
    // has no library.
    const std::pair<const char*, const char*> simple[] = {
        {"Vector3_Custom", "Vector3_Custom"},
        {"A.B.C[]", "C[]"},
        {"List`1[System.String]", "List`1[String]"},
        {"System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.Int32, mscorlib]], mscorlib]]",
         "List`1[List`1[Int32]]"},
    };
    for (const auto& [text, display] : simple) {
        const auto parsed = ParseTypeName(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->Display(), display);
    }
    // A named string, because the list below holds a pointer into it for the whole loop.
    const std::string brackets(40, '[');
    // In order: nothing at all, no name after the dot, an argument that never closes, a comma with
    // no library after it, a closing bracket too many, and forty opening brackets.
    for (const char* bad : {"", "A.", "List`1[[", "List`1[[A, ]]", "A]", brackets.c_str()}) {
        EXPECT_FALSE(ParseTypeName(bad)) << bad;
    }
    // Each round wraps the name in one more list, the first giving L`1[[A, x]]. The result is well
    // formed but twenty levels deep, and it is refused for its depth alone; the two levels in the
    // table above are accepted.
    std::string deep = "A";
    for (int k = 0; k < 20; ++k) deep = "L`1[[" + deep + ", x]]";
    EXPECT_FALSE(ParseTypeName(deep));

    ReadOptions options;
    // An allowed class matches in any namespace, but a generic collection does not pass on its
    // bare name: "Other.List`1" is refused, and so is SortedSet although its item is a plain
    // Int32. An array of an allowed class is not itself an allowed class.
    options.allowedClasses = {"PoseAniConfig"};
    EXPECT_TRUE(IsAllowedClass("Any.Namespace.PoseAniConfig", options));
    EXPECT_TRUE(
        IsAllowedClass("System.Collections.Generic.List`1[[Evil, x]]", options));  // its items are checked as objects
    EXPECT_FALSE(IsAllowedClass("System.Collections.Generic.SortedSet`1[[System.Int32, mscorlib]]", options));
    EXPECT_FALSE(IsAllowedClass("Other.List`1", options));
    EXPECT_FALSE(IsAllowedClass("System.Windows.Data.ObjectDataProvider", options));
    EXPECT_FALSE(IsAllowedClass("PoseAniConfig[]", options));
}

// Every case holds one fault and expects both the start of the message and the offset where the
// faulty item begins, which is not where reading stopped.
TEST(ObjectStream, BadStreamsNameTheirCauseAndOffset) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* cause;  // the start of the cause
        size_t offset;
    };
    // Offsets are counted from the header's 17 bytes. "no end" has 17 + 34 = 51 bytes. The next
    // case cuts two of them, leaving 49, so the value that starts at 47 has two of its four bytes.
    // A dangling reference and a missing root come with an end record, because an object may be
    // defined after it is referred to and its absence is certain only at the end.
    const Case cases[] = {
        {"empty", Bytes(), "the stream ends inside the header", 0},
        {"no header", Bytes().U8(5), "not a serialised object stream: the first record is ClassWithMembersAndTypes", 0},
        {"version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0), "unsupported format version 2.0", 9},
        {"no end", Bytes().Header().Box(1), "the stream ends without its end record", 51},
        {"cut in a member",
         [] {
             Bytes b = Bytes().Header().Box(1);
             b.data.resize(b.size() - 2);
             return b;
         }(),
         "the stream ends inside a primitive value (4 bytes needed, 2 left)", 47},
        {"unknown record", Bytes().Header().U8(99), "unexpected record unknown record (99) at the top level", 17},
        {"method call", Bytes().Header().U8(21), "unexpected record MethodCall (21) at the top level", 17},
        {"class not allowed",
         Bytes().Header().U8(12).I32(2).Text("Lib").U8(5).I32(1).Text("Exploit.Gadget").I32(0).I32(2),
         "class Exploit.Gadget is not allowed", 26},
        {"library missing", Bytes().Header().U8(5).I32(1).Text("Box").I32(0).I32(9), "library 9 is not defined", 30},
        {"member count", Bytes().Header().U8(4).I32(1).Text("System.Collections.Generic.List`1").I32(1000),
         "the member count 1000 is more than the 0 bytes left can hold", 56},
        {"negative count", Bytes().Header().U8(17).I32(1).I32(-1), "the array length is negative: -1", 22},
        {"text too long", Bytes().Header().U8(6).I32(1).U8(50).Text("x"), "the length of a string (50) is more than",
         22},
        {"not UTF-8", Bytes().Header().U8(6).I32(1).U8(2).U8(0xC3).U8(0x28), "a string is not UTF-8", 22},
        {"bad Boolean", Bytes().Header().U8(15).I32(1).I32(1).U8(1).U8(2), "a Boolean is neither 0 nor 1", 27},
        {"Decimal", Bytes().Header().U8(15).I32(1).I32(1).U8(5),
         "an array's element type: primitive type Decimal (5) is not read", 26},
        {"primitives beyond the end", Bytes().Header().U8(15).I32(1).I32(3).U8(8).I32(1),
         "array of 3 Int32 values is longer than the bytes left", 17},
        {"null run too long", Bytes().Header().U8(17).I32(1).I32(3).U8(13).U8(4),
         "a null run of 4 does not fit the 3 elements left", 26},
        {"null run outside an array",
         Bytes().Header().U8(12).I32(2).Text("Lib").U8(5).I32(1).Text("Box").I32(1).Text("n").U8(2).I32(2).U8(13).U8(1),
         "unexpected record ObjectNullMultiple256 (13) as a value", 46},
        {"dangling reference", Bytes().Header().U8(16).I32(1).I32(1).U8(9).I32(7).End(),
         "reference to object 7, which the stream does not hold", 26},
        {"root missing", Bytes().Header(5).U8(6).I32(1).Text("x").End(), "the root object 5 is not in the stream", 1},
        {"id twice", Bytes().Header().U8(6).I32(1).Text("x").U8(6).I32(1).Text("y").End(),
         "object id 1 is defined twice", 24},
        {"metadata missing", Bytes().Header().U8(1).I32(2).I32(1), "class metadata 1 is not defined", 22},
        {"two dimensions", Bytes().Header().U8(7).I32(1).U8(2), "array kind 2 is not read (only one dimension from 0)",
         22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Read(c.bytes.data, BoxOptions());
            ADD_FAILURE() << "read";
        } catch (const ReadError& e) {
            // With a start position of 0, rfind finds the text only at the very beginning, so this
            // compares a prefix; the rest of the message may differ.
            EXPECT_EQ(e.cause().rfind(c.cause, 0), 0u) << e.cause();
            EXPECT_EQ(e.offset(), c.offset) << e.cause();
            EXPECT_EQ(std::string(e.what()), e.cause() + " at byte " + std::to_string(e.offset()));
        }
    }
    // Reading stops at the end record: the stray byte 0xEE after it is neither read nor refused.
    EXPECT_EQ(Read(Bytes().Header().Box(1).End().U8(0xEE).data, BoxOptions()).Root()->values[0].AsSigned(), 5);
}

TEST(ObjectStream, CapsBoundDepthObjectsAndElements) {
    // A chain of objects each holding the next in place.
    Bytes deep = Bytes().Header().U8(12).I32(2).Text("Lib");
    // The first object defines the class; the others name object 1 as the source of their class
    // and stand where the previous object's member value belongs. The stream breaks off after the
    // last, which does not matter because the depth cap is reached first.
    for (int i = 1; i <= 40; ++i) {
        if (i == 1) {
            deep.U8(5).I32(i).Text("Box").I32(1).Text("next").U8(2).I32(2);
        } else {
            deep.U8(1).I32(i).I32(1);
        }
    }
    ReadOptions options = BoxOptions();
    options.maxDepth = 8;
    try {
        Read(deep.data, options);
        ADD_FAILURE();
    } catch (const ReadError& e) {
        EXPECT_EQ(e.cause(), "objects nest deeper than 8");
    }

    // The writer nests no deeper than a reader reads: a chain of 40 objects to be written in
    // place goes partly to the top level.
    GraphBuilder b;
    auto box = std::make_shared<ClassInfo>(ClassInfo{"Box", "Lib", {"next"}, {MemberType::Of(BinaryType::Object)}});
    std::vector<int32_t> chain;
    // The objects are made with a null member, because the id of the next one does not exist yet.
    // All but the first are marked to be written in place.
    for (int k = 0; k < 40; ++k) chain.push_back(b.Object(box, {Value::Null()}, k > 0));
    Graph graph = b.Finish(chain[0]);
    Graph linked;
    linked.rootId = graph.rootId;
    // The nodes are copied into a second graph with their ids unchanged, so the root id stays
    // valid. Node k gets a reference to node k + 1, and the last keeps its null.
    for (Node node : graph.nodes()) {
        const auto at = std::find(chain.begin(), chain.end(), node.id) - chain.begin();
        if (at + 1 < static_cast<long>(chain.size())) node.values[0] = Value::Reference(chain[at + 1]);
        linked.Add(std::move(node));
    }
    // Read with the default depth cap: all 40 objects must arrive, however the writer splits the
    // chain.
    EXPECT_EQ(Read(Write(linked), BoxOptions()).size(), 40u);

    Bytes many = Bytes().Header();
    for (int i = 1; i <= 5; ++i) many.U8(6).I32(i).Text("s");
    // Five strings against a cap of four, so the fifth is refused.
    options.maxObjects = 4;
    try {
        Read(many.End().data, options);
        ADD_FAILURE();
    } catch (const ReadError& e) {
        EXPECT_EQ(e.cause(), "more than 4 objects");
    }

    // Two billion nulls take 10 bytes; the element cap refuses them before any is stored.
    options = BoxOptions();
    try {
        Read(Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().data, options);
        ADD_FAILURE();
    } catch (const ReadError& e) {
        EXPECT_EQ(e.cause(), "more than 4194304 array elements");
        // Offset 17 is the array's own record. The declared length is refused there, before the
        // null run at offset 26 is reached.
        EXPECT_EQ(e.offset(), 17u);
    }
    // The stream has 17 + 34 + 1 = 52 bytes. The same bytes are read without complaint under the
    // default cap.
    options.maxInputSize = 10;
    EXPECT_THROW(Read(Bytes().Header().Box(1).End().data, options), ReadError);
}

}  // namespace
}  // namespace tamsel::objstream
