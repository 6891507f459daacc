/*
 * Turns an object graph into a byte stream, and builds such graphs with fresh ids. Writing starts
 * at the root: strings and inlined nodes are written where first met, while other nodes go out as
 * references and wait in a queue for the top level. Sets of written and queued ids see to it that
 * a node is written once however often it is referred to. Libraries and class descriptions are
 * likewise written at first use and named by id afterwards. GraphBuilder collects the nodes, and
 * Finish hands over the graph for Write.
 */
#include "tools/objstream/Writer.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <unordered_set>

namespace tamsel::objstream {
namespace {

// Deepest nesting of objects written in place; deeper ones go to the top level after a
// reference, so no reader's nesting cap (32 by default) is reached and the writer's own
// recursion stays shallow.
constexpr size_t kMaxInlineDepth = 16;

// Holds the state of a single stream and keeps a reference to the graph, which must outlive it.
// Any WriteError leaves the output half made, so a writer is good for one Run.
class StreamWriter {
public:
    explicit StreamWriter(const Graph& graph) : graph_(graph) {
        // Library ids are taken from the numbers no object uses (readers that take -n for n
        // count the negative ones too), so no id means two things.
        for (const Node& node : graph.nodes()) {
            // Stores the id without its sign: an object -5 blocks 5 for libraries. INT32_MIN has
            // no positive counterpart in 32 bits, so it is mapped by hand to avoid overflow.
            takenIds_.insert(node.id == INT32_MIN ? INT32_MAX : (node.id < 0 ? -node.id : node.id));
        }
    }

    std::vector<uint8_t> Run() {
        const Node* root = graph_.Root();
        if (!root) throw WriteError("the root object " + std::to_string(graph_.rootId) + " is not in the graph");
        U8(static_cast<uint8_t>(RecordType::SerializedStreamHeader));
        I32(graph_.rootId);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(root);
        while (!queue_.empty()) {
            const Node* node = queue_.front();
            queue_.pop_front();
            // A queued node may have been written in the meantime: first met too deep and queued,
            // then met again at a shallower level and written in place.
            if (!written_.count(node->id)) WriteNode(*node);
        }
        U8(static_cast<uint8_t>(RecordType::MessageEnd));
        return std::move(out_);
    }

private:
    void U8(uint8_t v) { out_.push_back(v); }
    // Writes the low n bytes, lowest first, whatever the machine's own byte order: 300 in four
    // bytes is 2C 01 00 00.
    void Bits(uint64_t v, size_t n) {
        for (size_t i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { Bits(static_cast<uint32_t>(v), 4); }
    // The length goes out first, seven bits to a byte from the low end, with the high bit set
    // while more follow: 300 becomes AC 02. The do loop makes an empty text still write its single
    // zero byte.
    void Text(const std::string& text) {
        if (text.size() > 0x7FFFFFFF) throw WriteError("a text is too long to write");
        auto length = static_cast<uint32_t>(text.size());
        do {
            const uint8_t low = length & 0x7F;
            length >>= 7;
            U8(length ? (low | 0x80) : low);
        } while (length);
        out_.insert(out_.end(), text.begin(), text.end());
    }

    // Writes the bare value without a type byte, since the type was declared earlier in the
    // record. A value of another type could have another size and shift all that follows, so it is
    // refused.
    void Primitive(const Value& value, PrimitiveType declared) {
        if (value.kind() != Value::Kind::Primitive || value.type() != declared) {
            throw WriteError(std::string("a member declared ") + PrimitiveTypeName(declared) + " holds another value");
        }
        Bits(value.bits(), PrimitiveSize(declared));
    }

    // The library's id, writing its record first when this is its first use.
    int32_t Library(const std::string& name) {
        // Ids count up from 1 past those in takenIds_: with objects 1, 2 and -3 the first library
        // gets 4. As this may write a whole record, it must be called before the record that needs
        // the id has begun.
        const auto it = libraries_.find(name);
        if (it != libraries_.end()) return it->second;
        while (takenIds_.count(nextLibraryId_)) ++nextLibraryId_;
        const int32_t id = nextLibraryId_++;
        libraries_.emplace(name, id);
        U8(static_cast<uint8_t>(RecordType::BinaryLibrary));
        I32(id);
        Text(name);
        return id;
    }

    // Writes the extra detail some member types need after their type byte; the others write
    // nothing. The lookup with at() throws for a library not yet declared, so the declaring step
    // must come first.
    void TypeInfo(const MemberType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(type.primitive)); break;
            case BinaryType::SystemClass: Text(type.className); break;
            case BinaryType::Class:
                Text(type.className);
                I32(libraries_.at(type.library));
                break;
            default: break;
        }
    }

    // Libraries named by a class record go out before it.
    void DeclareLibraries(const std::vector<MemberType>& types, const std::string& own) {
        for (const MemberType& type : types) {
            if (type.binaryType == BinaryType::Class) Library(type.library);
        }
        if (!own.empty()) Library(own);
    }

    void WriteNode(const Node& node) {
        // Marked before the contents are written, so a member that leads back to this node becomes
        // a reference instead of endless recursion.
        written_.insert(node.id);
        switch (node.kind) {
            case NodeKind::String:
                U8(static_cast<uint8_t>(RecordType::BinaryObjectString));
                I32(node.id);
                Text(node.text);
                return;
            case NodeKind::Object: WriteObject(node); return;
            case NodeKind::Array: WriteArray(node); return;
        }
    }

    // The first object of a class carries the full description; later ones give their own id and
    // the id of that first object. The member values follow in the same way in both cases.
    void WriteObject(const Node& node) {
        if (!node.classInfo) throw WriteError("object " + std::to_string(node.id) + " has no class");
        const ClassInfo& info = *node.classInfo;
        if (node.values.size() != info.memberTypes.size() || info.memberNames.size() != info.memberTypes.size()) {
            throw WriteError("object " + std::to_string(node.id) + " does not match its class " + info.name);
        }
        // The key is the address of the ClassInfo, not its name. Two equal descriptions held in
        // separate objects are both written in full, so objects should share one.
        const auto described = described_.find(node.classInfo.get());
        if (described != described_.end()) {
            U8(static_cast<uint8_t>(RecordType::ClassWithId));
            I32(node.id);
            I32(described->second);
        } else {
            // Must stand before the record's first byte, because each new library is a record of
            // its own.
            DeclareLibraries(info.memberTypes, info.library);
            // Noted before the members are written, so an object of the same class nested inside
            // this one already uses the short form.
            described_.emplace(node.classInfo.get(), node.id);
            U8(static_cast<uint8_t>(info.system() ? RecordType::SystemClassWithMembersAndTypes
                                                  : RecordType::ClassWithMembersAndTypes));
            I32(node.id);
            Text(info.name);
            I32(static_cast<int32_t>(info.memberNames.size()));
            for (const std::string& name : info.memberNames) Text(name);
            // All type bytes go out first and all extra details after them, which takes two passes
            // over the members.
            for (const MemberType& type : info.memberTypes) U8(static_cast<uint8_t>(type.binaryType));
            for (const MemberType& type : info.memberTypes) TypeInfo(type);
            if (!info.system()) I32(libraries_.at(info.library));
        }
        for (size_t i = 0; i < node.values.size(); ++i) {
            if (info.memberTypes[i].binaryType == BinaryType::Primitive) {
                Primitive(node.values[i], info.memberTypes[i].primitive);
            } else {
                RecordValue(node.values[i]);
            }
        }
    }

    void WriteArray(const Node& node) {
        const auto length = static_cast<int32_t>(node.values.size());
        switch (node.arrayForm) {
            case ArrayForm::Binary:
                // The library record has to be out before the array record starts, and TypeInfo
                // below relies on its id.
                if (node.elementType.binaryType == BinaryType::Class) Library(node.elementType.library);
                U8(static_cast<uint8_t>(RecordType::BinaryArray));
                I32(node.id);
                U8(static_cast<uint8_t>(BinaryArrayType::Single));
                I32(1);
                I32(length);
                U8(static_cast<uint8_t>(node.elementType.binaryType));
                TypeInfo(node.elementType);
                break;
            case ArrayForm::SinglePrimitive:
                U8(static_cast<uint8_t>(RecordType::ArraySinglePrimitive));
                I32(node.id);
                I32(length);
                U8(static_cast<uint8_t>(node.elementType.primitive));
                break;
            case ArrayForm::SingleString:
            case ArrayForm::SingleObject:
                U8(static_cast<uint8_t>(node.arrayForm == ArrayForm::SingleString ? RecordType::ArraySingleString
                                                                                  : RecordType::ArraySingleObject));
                I32(node.id);
                I32(length);
                break;
        }
        // The choice goes by elementType, not by arrayForm, so a SinglePrimitive array also needs
        // an elementType whose binaryType is Primitive. Its values then follow as bare bytes.
        if (node.elementType.binaryType == BinaryType::Primitive) {
            for (const Value& value : node.values) Primitive(value, node.elementType.primitive);
            return;
        }
        for (size_t i = 0; i < node.values.size();) {
            // Counts the nulls from here on and writes the run as one record. Three nulls take the
            // short record with a count byte of 3; 256 no longer fit in a byte and take the record
            // with a four-byte count. A single null needs no count.
            size_t nulls = 0;
            while (i + nulls < node.values.size() && node.values[i + nulls].IsNull()) ++nulls;
            if (nulls == 0) {
                RecordValue(node.values[i++]);
                continue;
            }
            if (nulls == 1) {
                U8(static_cast<uint8_t>(RecordType::ObjectNull));
            } else if (nulls < 256) {
                U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
                U8(static_cast<uint8_t>(nulls));
            } else {
                U8(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
                I32(static_cast<int32_t>(nulls));
            }
            i += nulls;
        }
    }

    // A value that goes out as a record: a null, a typed primitive, a string or inlined
    // node in place, or a reference (its node queued for the top level).
    void RecordValue(const Value& value) {
        switch (value.kind()) {
            case Value::Kind::Null: U8(static_cast<uint8_t>(RecordType::ObjectNull)); return;
            case Value::Kind::Primitive:
                U8(static_cast<uint8_t>(RecordType::MemberPrimitiveTyped));
                U8(static_cast<uint8_t>(value.type()));
                Bits(value.bits(), PrimitiveSize(value.type()));
                return;
            case Value::Kind::Reference: break;
        }
        const Node* node = graph_.Find(value.id());
        if (!node)
            throw WriteError("reference to object " + std::to_string(value.id()) + ", which the graph does not hold");
        // depth_ is 0 in a top-level node, so nodes down to 16 levels below it are written in
        // place. One at the 17th becomes a reference, even if it is a string.
        if (!written_.count(node->id) && (node->kind == NodeKind::String || node->inlined) &&
            depth_ < kMaxInlineDepth) {
            ++depth_;
            WriteNode(*node);
            --depth_;
            return;
        }
        U8(static_cast<uint8_t>(RecordType::MemberReference));
        I32(node->id);
        // The reference may go out before its node. Inserting into queued_ succeeds only the first
        // time, so many references queue the node once.
        if (!written_.count(node->id) && queued_.insert(node->id).second) queue_.push_back(node);
    }

    const Graph& graph_;
    std::vector<uint8_t> out_;
    std::deque<const Node*> queue_;
    // Ids of nodes whose record has been started, not necessarily finished.
    std::unordered_set<int32_t> written_;
    std::unordered_set<int32_t> queued_;
    std::map<std::string, int32_t> libraries_;
    // Maps a class description to the id of the object that carried it. The plain pointers stay
    // valid because the graph's nodes share ownership of the descriptions.
    std::map<const ClassInfo*, int32_t> described_;
    std::unordered_set<int32_t> takenIds_;
    int32_t nextLibraryId_ = 1;
    size_t depth_ = 0;
};

}  // namespace

std::vector<uint8_t> Write(const Graph& graph) { return StreamWriter(graph).Run(); }

// The id is read before the node is moved into the graph.
int32_t GraphBuilder::Add(Node node) {
    const int32_t id = node.id;
    graph_.Add(std::move(node));
    return id;
}

// A string takes a positive id even though it is usually written in place; only nodes marked
// inlined get negative ones.
int32_t GraphBuilder::String(std::string text) {
    Node node;
    node.kind = NodeKind::String;
    node.id = NextId(false);
    node.text = std::move(text);
    return Add(std::move(node));
}

// Members refer to other nodes by id. Their number and types are not compared with the class here;
// a mismatch shows up as a WriteError when the graph is written.
int32_t GraphBuilder::Object(std::shared_ptr<const ClassInfo> info, std::vector<Value> members, bool inlined) {
    Node node;
    node.kind = NodeKind::Object;
    node.id = NextId(inlined);
    node.inlined = inlined;
    node.classInfo = std::move(info);
    node.values = std::move(members);
    return Add(std::move(node));
}

int32_t GraphBuilder::Array(ArrayForm form, MemberType elementType, std::vector<Value> elements, bool inlined) {
    Node node;
    node.kind = NodeKind::Array;
    node.id = NextId(inlined);
    node.inlined = inlined;
    node.arrayForm = form;
    node.elementType = std::move(elementType);
    node.values = std::move(elements);
    return Add(std::move(node));
}

// The root id is not checked here; Write throws if no node has it. The counter goes back to 1, so
// ids from before this call must not be used in the next graph.
Graph GraphBuilder::Finish(int32_t rootId) {
    graph_.rootId = rootId;
    Graph out = std::move(graph_);
    graph_ = Graph();
    next_ = 1;
    return out;
}

}  // namespace tamsel::objstream
