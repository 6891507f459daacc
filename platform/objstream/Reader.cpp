/*
 * Turns a stream's bytes into a Graph in one forward pass by recursive descent. Run checks the
 * size and the header, then takes top-level records until the end record. ReadObject passes each
 * string, class or array to the code for it, and the values inside come back through ReadNested
 * one level deeper. Libraries, class descriptions and references are gathered on the way: a
 * library or description must come before its use, while a reference may point forward and is
 * checked at the end. A malformed stream ends in a ReadError, so no partial graph is returned.
 */
#include "platform/objstream/Reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/objstream/TypeName.h"

namespace tamsel::objstream {
namespace {

// The containers are matched on namespace and simple name together, so a List`1 from another
// namespace passes only if the caller names it.
constexpr const char* kContainerNamespace = "System.Collections.Generic";
// The digit after the backtick counts the type arguments and is part of the simple name that
// ParseTypeName returns.
constexpr std::array<const char*, 7> kContainers{"List`1",
                                                 "Dictionary`2",
                                                 "KeyValuePair`2",
                                                 "GenericEqualityComparer`1",
                                                 "ObjectEqualityComparer`1",
                                                 "EnumEqualityComparer`1",
                                                 "NonRandomizedStringEqualityComparer"};

// A type listed here needs a fixed, nonzero PrimitiveSize: Primitive reads that many bytes, and
// ReadArray divides by it.
bool IsReadablePrimitive(uint8_t code) {
    switch (static_cast<PrimitiveType>(code)) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Single:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return true;
        default: return false;
    }
}

// The lead byte sets the length of a sequence and, for four lead bytes, narrows the range of the
// second byte; later bytes are 80 to BF. An empty text is valid.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<uint8_t>(s[i]);
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // C0 and C1 are not lead bytes, since they could only begin overlong forms of
            // characters below 0x80.
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // E0 80 80 would be an overlong form of U+0000, and ED A0 80 would be the surrogate
            // U+D800.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // F0 90 80 80 is U+10000, the first character that needs four bytes, and F4 8F BF BF
            // is U+10FFFF, the last there is.
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > s.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(s[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

// One reader serves one stream, because Run moves the graph out. It borrows both the bytes and the
// options, which must outlive it.
class StreamReader {
public:
    StreamReader(std::span<const uint8_t> bytes, const ReadOptions& options)
        : begin_(bytes.data()), cur_(bytes.data()), end_(bytes.data() + bytes.size()), options_(options) {}

    Graph Run() {
        if (static_cast<size_t>(end_ - begin_) > options_.maxInputSize) {
            Fail("the stream is larger than " + std::to_string(options_.maxInputSize) + " bytes", 0);
        }
        ReadHeader();
        for (;;) {
            // Tested before U8 so that a missing end record gets its own message and not that of a
            // record cut short.
            if (cur_ == end_) Fail("the stream ends without its end record");
            const size_t at = Position();
            const uint8_t type = U8();
            switch (static_cast<RecordType>(type)) {
                // Only now is every node in the graph, so forward references can be told from
                // broken ones.
                case RecordType::MessageEnd: Resolve(); return std::move(graph_);
                case RecordType::BinaryLibrary: ReadLibrary(); break;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::BinaryObjectString:
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString: ReadObject(type, at, 0, false); break;
                default: Unexpected(type, at, "at the top level");
            }
        }
    }

private:
    [[noreturn]] void Fail(const std::string& cause, size_t at) const { throw ReadError(cause, at); }
    // Gives the place where reading stopped. Code that has already read past the bad field passes
    // the field's own start instead.
    [[noreturn]] void Fail(const std::string& cause) const { Fail(cause, Position()); }
    [[noreturn]] void Unexpected(uint8_t type, size_t at, const char* where) const {
        Fail(std::string("unexpected record ") + RecordTypeName(type) + " (" + std::to_string(type) + ") " + where, at);
    }

    size_t Position() const { return static_cast<size_t>(cur_ - begin_); }
    size_t Remaining() const { return static_cast<size_t>(end_ - cur_); }
    void Need(size_t n, const char* what) const {
        if (Remaining() < n) {
            Fail(std::string("the stream ends inside ") + what + " (" + std::to_string(n) + " bytes needed, " +
                 std::to_string(Remaining()) + " left)");
        }
    }

    // Puts the value together byte by byte, so neither the machine's byte order nor alignment
    // matters: 2C 01 gives 0x012C, which is 300. At most 8 bytes fit; more would shift past the
    // width of the result.
    uint64_t Bits(size_t n, const char* what) {
        Need(n, what);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v |= uint64_t{cur_[i]} << (8 * i);
        cur_ += n;
        return v;
    }
    uint8_t U8(const char* what = "a record") { return static_cast<uint8_t>(Bits(1, what)); }
    int32_t I32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(Bits(4, what))); }
    // A count or length: not negative and, at `unit` bytes an item at least, within the bytes left.
    size_t Count(const char* what, size_t unit) {
        // A unit of 0 checks the sign alone. Array lengths and null runs need that, as a few bytes
        // can stand for many nulls.
        const size_t at = Position();
        const int32_t n = I32(what);
        if (n < 0) Fail(std::string(what) + " is negative: " + std::to_string(n), at);
        // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 11
        // bytes left and a unit of 2, a count of 5 passes and 6 fails.
        if (unit > 0 && static_cast<size_t>(n) > Remaining() / unit) {
            Fail(std::string(what) + " " + std::to_string(n) + " is more than the " + std::to_string(Remaining()) +
                     " bytes left can hold",
                 at);
        }
        return static_cast<size_t>(n);
    }

    // A text after its 7-bit length prefix.
    std::string Text(const char* what) {
        const size_t at = Position();
        uint32_t length = 0;
        // Seven bits come from each byte, lowest first, and a set high bit means another byte
        // follows: AC 02 gives 0x2C + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            const uint8_t b = U8(what);
            // The fifth byte may fill bits 28 to 30 only, which keeps the length within a signed
            // 32-bit number. The mask also covers the high bit, so there is never a sixth byte.
            if (shift == 28 && (b & 0xF8) != 0) Fail(std::string("the length of ") + what + " is too large", at);
            length |= uint32_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        // Must come before the string is built, which would otherwise read past the end of the
        // input.
        if (length > Remaining()) {
            Fail(std::string("the length of ") + what + " (" + std::to_string(length) + ") is more than the " +
                     std::to_string(Remaining()) + " bytes left",
                 at);
        }
        std::string text(reinterpret_cast<const char*>(cur_), length);
        if (!IsValidUtf8(text)) Fail(std::string(what) + " is not UTF-8", at);
        cur_ += length;
        return text;
    }

    // Every type that Primitive is given has come through here, from a member type, an element
    // type or a typed value.
    PrimitiveType PrimitiveCode(const char* what) {
        const size_t at = Position();
        const uint8_t code = U8(what);
        if (!IsReadablePrimitive(code)) {
            Fail(std::string(what) + ": primitive type " + PrimitiveTypeName(static_cast<PrimitiveType>(code)) + " (" +
                     std::to_string(code) + ") is not read",
                 at);
        }
        return static_cast<PrimitiveType>(code);
    }

    Value Primitive(PrimitiveType type) {
        const size_t at = Position();
        const uint64_t bits = Bits(PrimitiveSize(type), "a primitive value");
        // Values compare by their bits, so a true held as 2 would differ from one held as 1.
        if (type == PrimitiveType::Boolean && bits > 1) Fail("a Boolean is neither 0 nor 1", at);
        return Value::FromBits(type, bits);
    }

    void ReadHeader() {
        const uint8_t type = U8("the header");
        if (type != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail("not a serialised object stream: the first record is " + std::string(RecordTypeName(type)), 0);
        }
        graph_.rootId = I32("the header");
        // Taken only to move on to the version; the value is not kept.
        I32("the header");  // header id
        const size_t at = Position();
        const int32_t major = I32("the header");
        const int32_t minor = I32("the header");
        if (major != 1 || minor != 0) {
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), at);
        }
    }

    void ReadLibrary() {
        const size_t at = Position();
        const int32_t id = I32("a library record");
        std::string name = Text("a library name");
        // An existing entry is left as it is and reported by false, so a repeated id cannot
        // replace a name already in use.
        if (!libraries_.emplace(id, std::move(name)).second)
            Fail("library id " + std::to_string(id) + " is defined twice", at);
    }

    // The name is needed at once for the class or member type being read, so a library has to be
    // defined before the record that uses it. The offset passed in is that of the id.
    const std::string& Library(int32_t id, size_t at) const {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail("library " + std::to_string(id) + " is not defined", at);
        return it->second;
    }

    // Reads what follows a type code. Types that fall to the default have nothing more and take no
    // bytes. A class name read here only declares a type and creates no object; the class check is
    // made when an object's own record is read.
    MemberType ReadTypeInfo(BinaryType type, const char* what) {
        MemberType t;
        t.binaryType = type;
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: t.primitive = PrimitiveCode(what); break;
            case BinaryType::SystemClass: t.className = Text("a class name"); break;
            case BinaryType::Class: {
                t.className = Text("a class name");
                const size_t at = Position();
                t.library = Library(I32("a class type"), at);
                break;
            }
            default: break;
        }
        return t;
    }

    // The node under a new id, counted against the object cap.
    void AddNode(Node node, size_t at) {
        // Tested before the add, so the graph never holds more than maxObjects nodes.
        if (graph_.size() >= options_.maxObjects)
            Fail("more than " + std::to_string(options_.maxObjects) + " objects", at);
        // Copied out because the node is moved away even when Add refuses it, and the message
        // still needs the id.
        const int32_t id = node.id;
        if (!graph_.Add(std::move(node))) Fail("object id " + std::to_string(id) + " is defined twice", at);
    }

    void CheckDepth(size_t depth, size_t at) const {
        // Top-level objects are at depth 0, so a maxDepth of 32 allows a chain of 33 objects and
        // refuses the next.
        if (depth > options_.maxDepth) Fail("objects nest deeper than " + std::to_string(options_.maxDepth), at);
    }

    // One string, object or array record (its type byte read); returns its id.
    int32_t ReadObject(uint8_t type, size_t at, size_t depth, bool inlined) {
        CheckDepth(depth, at);
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryObjectString: {
                Node node;
                node.kind = NodeKind::String;
                node.id = I32("a string record");
                node.text = Text("a string");
                node.inlined = inlined;
                const int32_t id = node.id;
                AddNode(std::move(node), at);
                return id;
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ReadClass(static_cast<RecordType>(type), at, depth, inlined);
            // Both callers let through only strings, the three class records and the four array
            // records, so what remains here is an array.
            default: return ReadArray(static_cast<RecordType>(type), at, depth, inlined);
        }
    }

    // Reads the class description, or finds an earlier one, and then one value for each member.
    // The node is added after its members, so objects nested in it stand before it in the graph.
    int32_t ReadClass(RecordType type, size_t at, size_t depth, bool inlined) {
        Node node;
        node.kind = NodeKind::Object;
        node.inlined = inlined;
        node.id = I32("a class record");
        if (type == RecordType::ClassWithId) {
            const size_t metaAt = Position();
            const int32_t metadataId = I32("a class record");
            // No class check is needed on this path: a description enters the map only after its
            // name was allowed. The objects of a class share that one description.
            const auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) Fail("class metadata " + std::to_string(metadataId) + " is not defined", metaAt);
            node.classInfo = it->second;
        } else {
            auto info = std::make_shared<ClassInfo>();
            info->name = Text("a class name");
            // Refused before the member count is read, so nothing is allocated for the members of
            // such a class.
            if (!IsAllowedClass(info->name, options_)) Fail("class " + info->name + " is not allowed", at);
            // A member takes a name of one byte and a type byte at least.
            const size_t count = Count("the member count", 2);
            // The count is at most half the bytes left, which bounds this and the two allocations
            // after it.
            info->memberNames.reserve(count);
            for (size_t i = 0; i < count; ++i) info->memberNames.push_back(Text("a member name"));
            // The stream holds all the type codes first and then the details of each type, so the
            // codes must be kept for a second loop.
            std::vector<BinaryType> types(count);
            for (size_t i = 0; i < count; ++i) {
                const size_t typeAt = Position();
                const uint8_t code = U8("the member types");
                if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) {
                    Fail("member type " + std::to_string(code) + " is not known", typeAt);
                }
                types[i] = static_cast<BinaryType>(code);
            }
            info->memberTypes.reserve(count);
            for (size_t i = 0; i < count; ++i) info->memberTypes.push_back(ReadTypeInfo(types[i], "a member type"));
            if (type == RecordType::ClassWithMembersAndTypes) {
                const size_t libraryAt = Position();
                info->library = Library(I32("a class record"), libraryAt);
            }
            // The id of the first object also names the class description. It is entered before
            // the members are read, so that a nested object of the same class can already refer to
            // it.
            if (metadata_.count(node.id)) Fail("object id " + std::to_string(node.id) + " is defined twice", at);
            metadata_.emplace(node.id, info);
            node.classInfo = std::move(info);
        }
        // Refers to the shared description and not to a map entry, so classes that nested reads
        // add to the map do not disturb it.
        const ClassInfo& info = *node.classInfo;
        node.values.reserve(info.memberTypes.size());
        // Values are pushed in the order of the member types, which is also that of the names;
        // Node::Member relies on this when it uses a name's index in values.
        for (const MemberType& member : info.memberTypes) node.values.push_back(ReadValue(member, depth));
        const int32_t id = node.id;
        AddNode(std::move(node), at);
        return id;
    }

    // Counts an array's elements against the stream's element cap.
    void TakeElements(size_t count, size_t at) {
        // The count taken so far never exceeds the cap, so the subtraction cannot wrap. With a cap
        // of 100 and 90 taken, an array of 10 passes and one of 11 fails.
        if (count > options_.maxElements - elements_) {
            Fail("more than " + std::to_string(options_.maxElements) + " array elements", at);
        }
        elements_ += count;
    }

    // Reads the shape and element type by record form, then the elements. Both paths leave exactly
    // as many values as the length says.
    int32_t ReadArray(RecordType type, size_t at, size_t depth, bool inlined) {
        Node node;
        node.kind = NodeKind::Array;
        node.inlined = inlined;
        node.id = I32("an array record");
        size_t length = 0;
        if (type == RecordType::BinaryArray) {
            node.arrayForm = ArrayForm::Binary;
            const size_t kindAt = Position();
            const uint8_t kind = U8("an array record");
            // A jagged array has the same layout as a single one; its elements are arrays, which
            // end up as references.
            if (kind != static_cast<uint8_t>(BinaryArrayType::Single) &&
                kind != static_cast<uint8_t>(BinaryArrayType::Jagged)) {
                Fail("array kind " + std::to_string(kind) + " is not read (only one dimension from 0)", kindAt);
            }
            const size_t rankAt = Position();
            if (I32("an array record") != 1) Fail("arrays of more than one dimension are not read", rankAt);
            length = Count("the array length", 0);
            const size_t typeAt = Position();
            const uint8_t code = U8("an array record");
            if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                Fail("element type " + std::to_string(code) + " is not known", typeAt);
            node.elementType = ReadTypeInfo(static_cast<BinaryType>(code), "an element type");
        } else {
            length = Count("the array length", 0);
            if (type == RecordType::ArraySinglePrimitive) {
                node.arrayForm = ArrayForm::SinglePrimitive;
                node.elementType.binaryType = BinaryType::Primitive;
                node.elementType.primitive = PrimitiveCode("an array's element type");
            } else if (type == RecordType::ArraySingleString) {
                node.arrayForm = ArrayForm::SingleString;
                node.elementType.binaryType = BinaryType::String;
            } else {
                node.arrayForm = ArrayForm::SingleObject;
                node.elementType.binaryType = BinaryType::Object;
            }
        }
        // Counted before anything is reserved, since a length filled by null runs is not limited
        // by the bytes left.
        TakeElements(length, at);
        if (node.elementType.binaryType == BinaryType::Primitive) {
            const size_t size = PrimitiveSize(node.elementType.primitive);
            // Primitive elements are bare values with no record type, so the length can be held to
            // the bytes left: 10 bytes hold at most two Int32 values.
            if (length > Remaining() / size) {
                Fail("array of " + std::to_string(length) + " " + PrimitiveTypeName(node.elementType.primitive) +
                         " values is longer than the bytes left",
                     at);
            }
            node.values.reserve(length);
            for (size_t i = 0; i < length; ++i) node.values.push_back(Primitive(node.elementType.primitive));
        } else {
            ReadElements(node, length, depth);
        }
        const int32_t id = node.id;
        AddNode(std::move(node), at);
        return id;
    }

    void ReadElements(Node& node, size_t length, size_t depth) {
        // Every element written as a record takes at least one byte, so more room than the bytes
        // left is needed only for null runs, and those grow the vector as they are met.
        node.values.reserve(std::min(length, Remaining()));
        while (node.values.size() < length) {
            const size_t at = Position();
            const uint8_t type = U8("an array's elements");
            size_t nulls = 0;
            if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)) {
                nulls = U8("a null run");
            } else if (type == static_cast<uint8_t>(RecordType::ObjectNullMultiple)) {
                nulls = Count("a null run", 0);
            } else {
                node.values.push_back(ReadNested(type, at, depth));
                continue;
            }
            // With a length of 10 and 4 elements filled, a run may be 1 to 6. A longer one would
            // overfill the array, and the loop would end with too many values.
            if (nulls == 0 || nulls > length - node.values.size()) {
                Fail("a null run of " + std::to_string(nulls) + " does not fit the " +
                         std::to_string(length - node.values.size()) + " elements left",
                     at);
            }
            // The elements that resize adds are default-built values, which are null.
            node.values.resize(node.values.size() + nulls);
        }
    }

    Value ReadValue(const MemberType& member, size_t depth) {
        // A member declared as a primitive has no record type in front of it; reading one would
        // take the first byte of the value.
        if (member.binaryType == BinaryType::Primitive) return Primitive(member.primitive);
        const size_t at = Position();
        return ReadNested(U8("a member value"), at, depth);
    }

    // A value written as a record inside an object or array (its type byte read).
    Value ReadNested(uint8_t type, size_t at, size_t depth) {
        // Libraries may be written just before the class that needs them, even inside an object.
        // The offset moves on with each one, so that an error points at the value's own record.
        while (type == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
            ReadLibrary();
            at = Position();
            type = U8("a member value");
        }
        switch (static_cast<RecordType>(type)) {
            case RecordType::ObjectNull: return Value::Null();
            case RecordType::MemberReference: {
                const int32_t id = I32("a reference");
                // The node may come later in the stream, so the offset is kept for Resolve to name
                // if it never does.
                references_.push_back({id, at});
                return Value::Reference(id);
            }
            // Here the type code travels with the value, because the declared type of the member
            // or element does not give it.
            case RecordType::MemberPrimitiveTyped: return Primitive(PrimitiveCode("a typed primitive"));
            case RecordType::BinaryObjectString:
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            // The one place where the depth grows, so each level of recursion passes the check in
            // ReadObject. The nested object becomes a node of its own, and its holder keeps a
            // reference just as it would for an object defined elsewhere.
            case RecordType::ArraySingleString: return Value::Reference(ReadObject(type, at, depth + 1, true));
            default: Unexpected(type, at, "as a value");
        }
    }

    void Resolve() const {
        for (const auto& [id, at] : references_) {
            if (!graph_.Find(id))
                Fail("reference to object " + std::to_string(id) + ", which the stream does not hold", at);
        }
        // Byte 1 is where the header holds the root id, right after its record type.
        if (!graph_.Root()) Fail("the root object " + std::to_string(graph_.rootId) + " is not in the stream", 1);
    }

    struct Reference {
        int32_t id;
        size_t at;
    };

    const uint8_t* begin_;
    // Stays between begin_ and end_: it moves only after the step has been checked against the
    // bytes left.
    const uint8_t* cur_;
    const uint8_t* end_;
    const ReadOptions& options_;
    Graph graph_;
    std::unordered_map<int32_t, std::string> libraries_;
    // Keyed by the id of the first object of each class.
    std::unordered_map<int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    std::vector<Reference> references_;
    size_t elements_ = 0;
};

}  // namespace

bool IsAllowedClass(std::string_view fullName, const ReadOptions& options) {
    const auto name = ParseTypeName(fullName);
    // Names that do not parse are refused, and so are array names, since arrays come in records of
    // their own.
    if (!name || name->arrayRank != 0) return false;
    // Only the last part of the name counts, so "Game.Outer+Item" is looked up as "Item". Type
    // arguments are not judged here; objects held in a container bring class records that are
    // checked themselves.
    if (options.allowedClasses.count(name->name)) return true;
    if (name->ns != kContainerNamespace) return false;
    for (const char* container : kContainers) {
        if (name->name == container) return true;
    }
    return false;
}

Graph Read(std::span<const uint8_t> bytes, const ReadOptions& options) { return StreamReader(bytes, options).Run(); }

}  // namespace tamsel::objstream
