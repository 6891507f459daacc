/*
 * Turns the bytes of a table asset into a typed table object. objstream::Read first makes a graph
 * of nodes; GraphMapper then picks the manager class by the root's name and fills its members
 * through the Read overloads, which call one another down to the primitives. A mismatch throws a
 * MappingError that names the place, and ReadTableAsset turns it into error text, so the caller
 * gets a whole table or none. A mapper serves one graph, since its record cache and item count
 * build up as it reads.
 */
#include "shell/config/TableAsset.h"

#include <stdexcept>
#include <unordered_map>

#include "platform/objstream/TypeName.h"

namespace Tamsel {
namespace {

using objstream::Graph;
using objstream::Node;
using objstream::NodeKind;
using objstream::PrimitiveType;
using objstream::Value;

// Most list elements and dictionary entries one table may hold in all: a list that many
// records share is read once per record, so the stream's own caps do not bound this.
constexpr size_t kMaxTableItems = size_t{1} << 22;

// Derived from runtime_error so that the catch in ReadTableAsset covers it.
class MappingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The class library's simple name of each element type.
template <class T>
struct TypeNameOf;
template <>
struct TypeNameOf<int32_t> {
    static constexpr const char* value = "Int32";
};
template <>
struct TypeNameOf<TableText> {
    static constexpr const char* value = "String";
};
// The same stream type as TableText; the difference lies in Read, which refuses null for a
// std::string.
template <>
struct TypeNameOf<std::string> {
    static constexpr const char* value = "String";
};
template <>
struct TypeNameOf<Vector3_Custom> {
    static constexpr const char* value = Vector3_Custom::kClassName;
};
// Record pointers take the name of their record class, so a list is checked for the element class
// it should hold.
template <class R>
struct TypeNameOf<std::shared_ptr<R>> {
    static constexpr const char* value = R::kClassName;
};

class GraphMapper {
public:
    // Only a reference is kept, so the graph must outlive the mapper.
    explicit GraphMapper(const Graph& graph) : graph_(graph) {}

    std::shared_ptr<ConfigTable> Root() {
        const Node* root = graph_.Root();
        if (!root || root->kind != NodeKind::Object) throw MappingError("the root object is no table manager");
        const std::string name = SimpleName(*root);
        std::shared_ptr<ConfigTable> table;
        ForEachTableClass([&]<class M>(std::type_identity<M>) {
            // ForEachTableClass cannot stop early; the test of table skips the classes after the
            // match.
            if (!table && name == M::kClassName) table = Manager<M>(*root);
        });
        if (!table) throw MappingError("the root object is a " + name + ", not a table manager");
        return table;
    }

private:
    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw MappingError(where + ": " + what);
    }

    static objstream::TypeName ParsedName(const Node& node) {
        auto name = objstream::ParseTypeName(node.classInfo->name);
        if (!name) throw MappingError("class name " + node.classInfo->name + " cannot be read");
        return *name;
    }
    static std::string SimpleName(const Node& node) { return ParsedName(node).name; }

    // A value that is no reference, an id the graph does not hold and a node of another kind all
    // fail alike. Callers that accept null test for it first.
    const Node& Deref(const Value& value, const std::string& where, NodeKind kind) const {
        const Node* node = value.IsReference() ? graph_.Find(value.id()) : nullptr;
        if (!node || node->kind != kind) {
            // Indexed by the enum value, so the order must follow that of NodeKind.
            static constexpr const char* kKinds[] = {"a text", "an object", "an array"};
            Fail(where, std::string("is not ") + kKinds[static_cast<int>(kind)]);
        }
        return *node;
    }

    // An object of the class with that simple name; its generic arguments' simple names
    // are checked when given.
    const Node& ObjectOf(const Value& value, const std::string& where, const std::string& simpleName,
                         std::initializer_list<const char*> arguments = {}) const {
        const Node& node = Deref(value, where, NodeKind::Object);
        const objstream::TypeName name = ParsedName(node);
        // Without expected arguments their number is not checked, as for KeyValuePair, whose key
        // and value are checked when they are read.
        bool fits = name.name == simpleName && name.arrayRank == 0 &&
                    (arguments.size() == 0 || name.arguments.size() == arguments.size());
        size_t i = 0;
        // Once fits is false, && skips the index, so a name with too few arguments is not read
        // past its end.
        for (const char* argument : arguments) fits = fits && name.arguments[i++].name == argument;
        if (!fits) Fail(where, "is a " + name.Display() + " where a " + simpleName + " belongs");
        return node;
    }

    // A member by name; one written under a base class's prefix ("Base+configs") counts.
    static const Value& Member(const Node& node, const std::string& name, const std::string& where) {
        if (const Value* value = node.Member(name)) return *value;
        const auto& names = node.classInfo->memberNames;
        for (size_t i = 0; i < names.size(); ++i) {
            // The exact name was tried first. For "configs" (7 characters) in "Base+configs" (12),
            // the tail matches and index 12 - 7 - 1 = 4 is the '+'. Without the '+' test
            // "myconfigs" would match too, and the size test keeps the index from wrapping.
            const std::string& n = names[i];
            if (n.size() > name.size() && n.compare(n.size() - name.size(), name.size(), name) == 0 &&
                n[n.size() - name.size() - 1] == '+') {
                return node.values[i];
            }
        }
        Fail(where, "the member " + name + " is missing");
    }

    void Take(size_t count, const std::string& where) {
        // items_ never exceeds the cap, so the subtraction cannot wrap, while a sum with a huge
        // count could. With 4194300 items taken, 4 more fit and 5 fail.
        if (count > kMaxTableItems - items_)
            Fail(where, "the table holds more than " + std::to_string(kMaxTableItems) + " items");
        items_ += count;
    }

    // --- values
    void Read(const Value& v, int32_t& out, const std::string& where) {
        // The stored type must match exactly; other integer types are not converted.
        if (!v.IsPrimitive(PrimitiveType::Int32)) Fail(where, "is not an Int32");
        out = static_cast<int32_t>(v.AsSigned());
    }
    void Read(const Value& v, float& out, const std::string& where) {
        if (!v.IsPrimitive(PrimitiveType::Single)) Fail(where, "is not a Single");
        out = v.AsSingle();
    }
    void Read(const Value& v, bool& out, const std::string& where) {
        if (!v.IsPrimitive(PrimitiveType::Boolean)) Fail(where, "is not a Boolean");
        out = v.AsBoolean();
    }
    void Read(const Value& v, TableText& out, const std::string& where) {
        // Null becomes none, which stays distinct from an empty text.
        if (v.IsNull()) {
            out.reset();
            return;
        }
        out = Deref(v, where, NodeKind::String).text;
    }
    void Read(const Value& v, std::string& out, const std::string& where) {
        TableText text;
        Read(v, text, where);
        // Used for the keys of name maps, which need a text.
        if (!text) Fail(where, "is none");
        out = std::move(*text);
    }
    void Read(const Value& v, Vector3_Custom& out, const std::string& where) {
        const Node& node = ObjectOf(v, where, Vector3_Custom::kClassName);
        Read(Member(node, "x", where), out.x, where + ".x");
        Read(Member(node, "y", where), out.y, where + ".y");
        Read(Member(node, "z", where), out.z, where + ".z");
    }
    template <class R>
    void Read(const Value& v, std::shared_ptr<R>& out, const std::string& where) {
        // A null record is allowed and becomes an empty pointer, so in a list it still keeps its
        // position.
        if (v.IsNull()) {
            out.reset();
            return;
        }
        const Node& node = ObjectOf(v, where, R::kClassName);
        // One node is one record, wherever it is held.
        if (auto it = records_.find(node.id); it != records_.end()) {
            // The cast checks nothing itself. It relies on ObjectOf having just matched R's class
            // name, the same name under which the stored record was made.
            out = std::static_pointer_cast<R>(it->second);
            return;
        }
        auto record = std::make_shared<R>();
        // VisitFields passes each field's stream name with its member pointer, and the field's
        // type selects the Read overload. A new field type therefore needs an overload of its own.
        R::VisitFields([&](const char* name, auto member) {
            Read(Member(node, name, where), (*record).*member, std::string(R::kClassName) + "." + name);
        });
        records_.emplace(node.id, record);
        out = std::move(record);
    }

    template <class T>
    void Read(const Value& v, TableList<T>& out, const std::string& where) {
        if (v.IsNull()) {
            out.reset();
            return;
        }
        const Node& list = ObjectOf(v, where, "List`1", {TypeNameOf<T>::value});
        int32_t size = 0;
        Read(Member(list, "_size", where), size, where + "._size");
        const Value& items = Member(list, "_items", where);
        // Set before the early return, so a list without items comes out empty and not as none.
        out.emplace();
        if (items.IsNull() && size == 0) return;
        const Node& array = Deref(items, where + "._items", NodeKind::Array);
        // The array may be longer than the list: with _size 3 and 4 array values, the first 3 are
        // read and the last is ignored.
        if (size < 0 || static_cast<size_t>(size) > array.values.size()) {
            Fail(where, "_size " + std::to_string(size) + " does not fit its " + std::to_string(array.values.size()) +
                            " items");
        }
        // Counted before the resize, so a size over the cap fails before memory is taken for it.
        Take(static_cast<size_t>(size), where);
        out->resize(static_cast<size_t>(size));
        for (size_t i = 0; i < out->size(); ++i)
            Read(array.values[i], (*out)[i], where + "[" + std::to_string(i) + "]");
    }

    template <class K, class V>
    void Read(const Value& v, std::optional<OrderedMap<K, V>>& out, const std::string& where) {
        if (v.IsNull()) {
            out.reset();
            return;
        }
        const Node& dictionary = ObjectOf(v, where, "Dictionary`2", {TypeNameOf<K>::value, TypeNameOf<V>::value});
        int32_t number = 0;
        // Version, HashSize and Comparer are only checked for presence and type; their values are
        // not used, since OrderedMap does its own hashing.
        Read(Member(dictionary, "Version", where), number, where + ".Version");
        Read(Member(dictionary, "HashSize", where), number, where + ".HashSize");
        const Value& comparer = Member(dictionary, "Comparer", where);
        if (!comparer.IsNull()) Deref(comparer, where + ".Comparer", NodeKind::Object);
        out.emplace();
        // An empty dictionary has no entries array.
        const Value* entries = dictionary.Member("KeyValuePairs");
        // Asked of the node directly because the Member helper would fail on a missing entry
        // array, which is allowed here.
        if (!entries || entries->IsNull()) return;
        const Node& array = Deref(*entries, where + ".KeyValuePairs", NodeKind::Array);
        Take(array.values.size(), where);
        for (size_t i = 0; i < array.values.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const Node& entry = ObjectOf(array.values[i], at, "KeyValuePair`2");
            K key{};
            V value{};
            Read(Member(entry, "key", at), key, at + ".key");
            Read(Member(entry, "value", at), value, at + ".value");
            // Add gives false for a key already present, and that refuses the whole table instead
            // of dropping a row.
            if (!out->Add(key, std::move(value))) Fail(where, "holds a key twice");
        }
    }

    template <class M>
    std::shared_ptr<ConfigTable> Manager(const Node& root) {
        auto manager = std::make_shared<M>();
        const std::string where = M::kClassName;
        // Only id tables have configs; for name maps this read is left out at compile time.
        // Records read here are found again by node id when configsDic is read, so both hold the
        // same objects.
        if constexpr (requires { manager->configs; })
            Read(Member(root, "configs", where), manager->configs, where + ".configs");
        Read(Member(root, "configsDic", where), manager->configsDic, where + ".configsDic");
        return manager;
    }

    const Graph& graph_;
    // Keyed by node id. The pointers are void because records of different classes share the map;
    // shared_ptr still destroys each as the type it was made as.
    std::unordered_map<int32_t, std::shared_ptr<void>> records_;
    size_t items_ = 0;
};

objstream::ReadOptions MakeOptions() {
    objstream::ReadOptions options;
    options.allowedClasses.insert(Vector3_Custom::kClassName);
    // Taken from the same class list that Root matches against, so a new manager and its record
    // class are allowed without a change here.
    ForEachTableClass([&]<class M>(std::type_identity<M>) {
        options.allowedClasses.insert(M::kClassName);
        options.allowedClasses.insert(M::RecordType::kClassName);
    });
    return options;
}

}  // namespace

const objstream::ReadOptions& TableReadOptions() {
    static const objstream::ReadOptions options = MakeOptions();
    return options;
}

std::shared_ptr<ConfigTable> MapTableGraph(const objstream::Graph& graph) { return GraphMapper(graph).Root(); }

TableAssetRead ReadTableAsset(std::span<const uint8_t> bytes) {
    TableAssetRead out;
    try {
        // The temporary graph lives until the end of this statement, which covers the mapping. The
        // table keeps copies of texts and numbers, so it does not depend on the graph afterwards.
        out.table = MapTableGraph(objstream::Read(bytes, TableReadOptions()));
    } catch (const std::runtime_error& e) {
        // The table is still none here, which is how InstallTable recognizes a failure.
        out.error = e.what();
    }
    return out;
}

}  // namespace Tamsel
