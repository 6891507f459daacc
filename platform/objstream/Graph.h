// The object model of a serialised object stream: every string, object and array of the
// stream is a node under its object id; members and array elements are values that are a
// null, a primitive, or a reference to a node. References are resolved by id, so a node
// held in two places (a record in a list and in a dictionary) is one node.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/objstream/Format.h"

namespace tamsel::objstream {

class Value {
public:
    enum class Kind : uint8_t { Null, Primitive, Reference };

    static Value Null() { return Value(); }
    static Value Reference(int32_t id);
    // A primitive from its stored bits (little-endian value, zero-extended to 64 bits).
    static Value FromBits(PrimitiveType type, uint64_t bits);
    static Value Boolean(bool value) { return FromBits(PrimitiveType::Boolean, value ? 1 : 0); }
    static Value Int32(int32_t value) { return FromBits(PrimitiveType::Int32, static_cast<uint32_t>(value)); }
    static Value Single(float value);
    static Value Double(double value);

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsReference() const { return kind_ == Kind::Reference; }
    bool IsPrimitive(PrimitiveType type) const { return kind_ == Kind::Primitive && type_ == type; }
    PrimitiveType type() const { return type_; }
    uint64_t bits() const { return bits_; }
    int32_t id() const { return id_; }

    // Typed views of a primitive (callers check the type first).
    bool AsBoolean() const { return bits_ != 0; }
    int64_t AsSigned() const;  // sign-extended from the stored width
    uint64_t AsUnsigned() const { return bits_; }
    float AsSingle() const;
    double AsDouble() const;

    bool operator==(const Value&) const = default;

private:
    Kind kind_ = Kind::Null;
    PrimitiveType type_ = PrimitiveType::None;
    int32_t id_ = 0;
    uint64_t bits_ = 0;
};

// How a member or an array's elements are declared.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    std::string library;                            // Class: the library's name

    static MemberType Of(BinaryType type) {
        MemberType t;
        t.binaryType = type;
        return t;
    }
    static MemberType Primitive(PrimitiveType type, BinaryType binary = BinaryType::Primitive) {
        MemberType t = Of(binary);
        t.primitive = type;
        return t;
    }
    static MemberType SystemClass(std::string name) {
        MemberType t = Of(BinaryType::SystemClass);
        t.className = std::move(name);
        return t;
    }
    static MemberType Class(std::string name, std::string library) {
        MemberType t = Of(BinaryType::Class);
        t.className = std::move(name);
        t.library = std::move(library);
        return t;
    }

    bool operator==(const MemberType&) const = default;
};

// A class as the stream describes it. One description serves every object of the class
// that the stream writes after the first (by id).
struct ClassInfo {
    std::string name;     // the full name as written ("Export.PoseAniConfig")
    std::string library;  // the library's name; empty for the class library's own classes
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;

    bool system() const { return library.empty(); }
    // Index of a member by name, or -1.
    int MemberIndex(std::string_view member) const;
    bool operator==(const ClassInfo&) const = default;
};

enum class NodeKind : uint8_t { String, Object, Array };

// Which record an array came in (and goes out in).
enum class ArrayForm : uint8_t { SinglePrimitive, SingleString, SingleObject, Binary };

struct Node {
    int32_t id = 0;
    NodeKind kind = NodeKind::Object;
    // Written where it is first referred to rather than at the top level of the stream.
    bool inlined = false;

    std::string text;                               // String
    std::shared_ptr<const ClassInfo> classInfo;     // Object: members in values, in order
    ArrayForm arrayForm = ArrayForm::SingleObject;  // Array: elements in values
    MemberType elementType;                         // Array: declared element type
    std::vector<Value> values;

    // The value of a member by name (an object's); none when the class has no such member.
    const Value* Member(std::string_view name) const;
};

class Graph {
public:
    int32_t rootId = 0;

    // Adds a node under its id; false (and nothing added) when the id is taken.
    bool Add(Node node);
    const Node* Find(int32_t id) const;
    const Node* Root() const { return Find(rootId); }
    // In the order they were added (stream order for a read graph).
    const std::deque<Node>& nodes() const { return nodes_; }
    size_t size() const { return nodes_.size(); }

private:
    std::deque<Node> nodes_;
    std::unordered_map<int32_t, size_t> index_;
};

}  // namespace tamsel::objstream
