/*
 * Builds the object graph of a .NET binary stream from a table manager and hands it to the stream
 * writer. TableGraph finds the manager's class and gives it to a new TableGraphBuilder, which
 * walks the members: TypeOf describes the declared type of a member, ValueOf builds its value, and
 * nested objects are made before the object that holds them. Two caches span one graph: class
 * descriptions by name and members, and object ids by record address. Since configs is walked
 * before configsDic, the dictionary's shared records become references to objects already made.
 */
#include "tools/tables/TableWriter.h"

#include <map>
#include <memory>
#include <type_traits>

#include "tools/objstream/Writer.h"

namespace Tamsel {
namespace {

namespace os = tamsel::objstream;
using os::ArrayForm;
using os::BinaryType;
using os::ClassInfo;
using os::MemberType;
using os::PrimitiveType;
using os::Value;

// Goes into the generic arguments inside class names. The List and Dictionary classes themselves
// are described with an empty library.
constexpr const char* kMscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<TableList<E>> : std::true_type {};
template <class T>
struct IsRecordPtr : std::false_type {};
template <class R>
struct IsRecordPtr<std::shared_ptr<R>> : std::true_type {};

// The smallest prime that is at least n (and at least 3): a bucket count for the dictionary.
int32_t BucketCount(size_t n) {
    for (size_t candidate = std::max<size_t>(n, 3);; ++candidate) {
        bool prime = candidate % 2 != 0;
        for (size_t d = 3; prime && d * d <= candidate; d += 2) prime = candidate % d != 0;
        if (prime) return static_cast<int32_t>(candidate);
    }
}

// Serves one graph: the ids it remembers belong to its own builder_, so another table needs a new
// instance. Records are known by address and must stay alive and unmoved during Build.
class TableGraphBuilder {
public:
    explicit TableGraphBuilder(const std::string& library)
        : library_(library + ", Version=1.0.0.0, Culture=neutral, PublicKeyToken=null") {}

    // The root is made last, from the ids of its finished members. A manager class without configs
    // gets a root with configsDic alone.
    template <class M>
    os::Graph Build(const M& manager) {
        std::vector<std::string> names;
        std::vector<MemberType> types;
        std::vector<Value> values;
        if constexpr (requires { manager.configs; }) Member("configs", manager.configs, names, types, values);
        Member("configsDic", manager.configsDic, names, types, values);
        const int32_t root = builder_.Object(Class(M::kClassName, library_, names, types), std::move(values));
        return builder_.Finish(root);
    }

private:
    // --- names
    template <class T>
    std::string FullName() const {
        if constexpr (std::is_same_v<T, int32_t>)
            return "System.Int32";
        else if constexpr (std::is_same_v<T, TableText> || std::is_same_v<T, std::string>)
            return "System.String";
        else if constexpr (std::is_same_v<T, Vector3_Custom>)
            return Vector3_Custom::kClassName;
        else
            return std::remove_cvref_t<decltype(*std::declval<T>())>::kClassName;
    }
    template <class T>
    const std::string& Library() const {
        // Static because the function returns a reference, which a local string would not outlive.
        static const std::string mscorlib = kMscorlib;
        if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, TableText> || std::is_same_v<T, std::string>)
            return mscorlib;
        else
            return library_;
    }
    template <class T>
    std::string Argument() const {
        // Gives the class library's assembly-qualified form in brackets. ListName adds its own
        // pair, so a list of int32 is List`1[[System.Int32, mscorlib, ...]].
        return "[" + FullName<T>() + ", " + Library<T>() + "]";
    }
    template <class E>
    std::string ListName() const {
        return "System.Collections.Generic.List`1[" + Argument<E>() + "]";
    }
    template <class K, class V>
    std::string PairName() const {
        return "System.Collections.Generic.KeyValuePair`2[" + Argument<K>() + "," + Argument<V>() + "]";
    }

    // One description per class and member list, so later objects of it refer to the first
    // by id.
    std::shared_ptr<const ClassInfo> Class(const std::string& name, const std::string& library,
                                           const std::vector<std::string>& members,
                                           const std::vector<MemberType>& types) {
        // The member names belong in the key because an empty dictionary has three members and a
        // filled one four under the same class name. The types are left out of it, so they must
        // follow from the name and members: a later call with other types would get the first
        // description.
        std::string key = name;
        for (const std::string& member : members) key += "|" + member;
        auto& info = classes_[key];
        if (!info) info = std::make_shared<ClassInfo>(ClassInfo{name, library, members, types});
        return info;
    }

    // --- member types
    template <class T>
    MemberType TypeOf() const {
        // Describes the declared type, so a member that is null still carries its full type.
        MemberType t;
        if constexpr (std::is_same_v<T, int32_t>) {
            t.binaryType = BinaryType::Primitive;
            t.primitive = PrimitiveType::Int32;
        } else if constexpr (std::is_same_v<T, float>) {
            t.binaryType = BinaryType::Primitive;
            t.primitive = PrimitiveType::Single;
        } else if constexpr (std::is_same_v<T, bool>) {
            t.binaryType = BinaryType::Primitive;
            t.primitive = PrimitiveType::Boolean;
        } else if constexpr (std::is_same_v<T, TableText> || std::is_same_v<T, std::string>) {
            t.binaryType = BinaryType::String;
        } else if constexpr (IsList<T>::value) {
            t.binaryType = BinaryType::SystemClass;
            t.className = ListName<typename T::value_type::value_type>();
        } else if constexpr (IsRecordPtr<T>::value || std::is_same_v<T, Vector3_Custom>) {
            t.binaryType = BinaryType::Class;
            t.className = FullName<T>();
            t.library = library_;
        } else {
            using Map = typename T::value_type;
            using K = std::remove_cvref_t<decltype(std::declval<Map>().begin()->first)>;
            using V = std::remove_cvref_t<decltype(std::declval<Map>().begin()->second)>;
            t.binaryType = BinaryType::SystemClass;
            t.className = "System.Collections.Generic.Dictionary`2[" + Argument<K>() + "," + Argument<V>() + "]";
        }
        return t;
    }

    // Adds to the three vectors in step, so that one index stands for the same member in names,
    // types and values. ValueOf may add whole objects to the graph before it returns.
    template <class T>
    void Member(const char* name, const T& value, std::vector<std::string>& names, std::vector<MemberType>& types,
                std::vector<Value>& values) {
        names.push_back(name);
        types.push_back(TypeOf<T>());
        values.push_back(ValueOf(value));
    }

    // --- values
    Value ValueOf(int32_t v) { return Value::Int32(v); }
    Value ValueOf(float v) { return Value::Single(v); }
    Value ValueOf(bool v) { return Value::Boolean(v); }
    Value ValueOf(const std::string& v) { return Value::Reference(builder_.String(v)); }
    // No text becomes a null, an empty text a string object, so the two stay apart in the stream.
    Value ValueOf(const TableText& v) { return v ? ValueOf(*v) : Value::Null(); }
    Value ValueOf(const Vector3_Custom& v) {
        const MemberType single = TypeOf<float>();
        auto info = Class(Vector3_Custom::kClassName, library_, {"x", "y", "z"}, {single, single, single});
        // The closing true is passed here and for the dictionary's KeyValuePair entries, but not
        // for records, lists or dictionaries.
        return Value::Reference(
            builder_.Object(info, {Value::Single(v.x), Value::Single(v.y), Value::Single(v.z)}, true));
    }
    template <class R>
    Value ValueOf(const std::shared_ptr<R>& record) {
        if (!record) return Value::Null();
        // The address decides: a record held by both configs and configsDic gets one object, while
        // two equal records at different addresses get two.
        if (auto it = records_.find(record.get()); it != records_.end()) return Value::Reference(it->second);
        std::vector<std::string> names;
        std::vector<MemberType> types;
        std::vector<Value> values;
        R::VisitFields([&](const char* name, auto member) { Member(name, (*record).*member, names, types, values); });
        const int32_t id = builder_.Object(Class(R::kClassName, library_, names, types), std::move(values));
        // The id is known once the fields are built, so records must not refer back to themselves
        // through their fields: such a cycle would recurse without end.
        records_.emplace(record.get(), id);
        return Value::Reference(id);
    }

    template <class E>
    Value ValueOf(const TableList<E>& list) {
        if (!list) return Value::Null();
        std::vector<Value> elements;
        // Elements come first, so that the array can be made from finished references.
        for (const E& element : *list) elements.push_back(ValueOf(element));
        MemberType itemsType;
        int32_t items = 0;
        // The type declared for _items has to agree with the form of the array made beside it:
        // int32 and text have array kinds of their own, and the rest become a typed array named
        // like the element class with "[]" added.
        if constexpr (std::is_same_v<E, int32_t>) {
            itemsType.binaryType = BinaryType::PrimitiveArray;
            itemsType.primitive = PrimitiveType::Int32;
            items = builder_.Array(ArrayForm::SinglePrimitive, TypeOf<int32_t>(), std::move(elements));
        } else if constexpr (std::is_same_v<E, TableText>) {
            itemsType.binaryType = BinaryType::StringArray;
            items = builder_.Array(ArrayForm::SingleString, TypeOf<TableText>(), std::move(elements));
        } else {
            itemsType.binaryType = BinaryType::Class;
            itemsType.className = FullName<E>() + "[]";
            itemsType.library = library_;
            items = builder_.Array(ArrayForm::Binary, TypeOf<E>(), std::move(elements));
        }
        const auto count = static_cast<int32_t>(list->size());
        auto info = Class(ListName<E>(), "", {"_items", "_size", "_version"},
                          {itemsType, TypeOf<int32_t>(), TypeOf<int32_t>()});
        // The array holds exactly the list's elements, with no spare room. Three elements give
        // _size 3 and also _version 3, the number that three Add calls leave in a new List.
        return Value::Reference(
            builder_.Object(info, {Value::Reference(items), Value::Int32(count), Value::Int32(count)}));
    }

    template <class K, class V>
    Value ValueOf(const std::optional<OrderedMap<K, V>>& map) {
        if (!map) return Value::Null();
        const std::string key = Argument<K>();
        // The comparer has no members; its class name alone carries the key type.
        auto comparerInfo = Class("System.Collections.Generic.GenericEqualityComparer`1[" + key + "]", "", {}, {});
        MemberType comparerType;
        comparerType.binaryType = BinaryType::SystemClass;
        comparerType.className = comparerInfo->name;
        const auto count = static_cast<int32_t>(map->size());
        std::vector<std::string> names{"Version", "Comparer", "HashSize"};
        std::vector<MemberType> types{TypeOf<int32_t>(), comparerType, TypeOf<int32_t>()};
        // Version is the entry count, as if each entry had been added once. Four entries give
        // HashSize 5, none gives 0.
        std::vector<Value> values{Value::Int32(count), Value::Reference(builder_.Object(comparerInfo, {})),
                                  Value::Int32(map->empty() ? 0 : BucketCount(map->size()))};
        // An empty dictionary has no entries array, as the class library writes it.
        if (!map->empty()) {
            MemberType pairType;
            pairType.binaryType = BinaryType::SystemClass;
            pairType.className = PairName<K, V>();
            auto pairInfo = Class(pairType.className, "", {"key", "value"}, {TypeOf<K>(), TypeOf<V>()});
            std::vector<Value> pairs;
            for (const auto& [k, v] : *map)
                pairs.push_back(Value::Reference(builder_.Object(pairInfo, {ValueOf(k), ValueOf(v)}, true)));
            MemberType arrayType = pairType;
            arrayType.className += "[]";
            names.push_back("KeyValuePairs");
            types.push_back(arrayType);
            values.push_back(Value::Reference(builder_.Array(ArrayForm::Binary, pairType, std::move(pairs))));
        }
        // Asked for after the names are complete, since they are part of the cache key. The name
        // comes from TypeOf, so the object and the member that refers to it state the same class.
        auto info = Class(TypeOf<std::optional<OrderedMap<K, V>>>().className, "", names, types);
        return Value::Reference(builder_.Object(info, std::move(values)));
    }

    const std::string library_;
    os::GraphBuilder builder_;
    // Keyed by class name and member names joined with "|".
    std::map<std::string, std::shared_ptr<ClassInfo>> classes_;
    // From a record's address to the id of its object.
    std::map<const void*, int32_t> records_;
};

}  // namespace

tamsel::objstream::Graph TableGraph(const ConfigTable& table, const std::string& library) {
    // Stays empty when the table is of none of the listed classes, which then ends in a WriteError
    // instead of an empty graph.
    std::optional<tamsel::objstream::Graph> graph;
    ForEachTableClass([&]<class M>(std::type_identity<M>) {
        if (const auto* manager = dynamic_cast<const M*>(&table)) graph = TableGraphBuilder(library).Build(*manager);
    });
    if (!graph) throw tamsel::objstream::WriteError(std::string("no table class ") + table.ClassName());
    return std::move(*graph);
}

std::vector<uint8_t> WriteTableAsset(const ConfigTable& table, const std::string& library) {
    return tamsel::objstream::Write(TableGraph(table, library));
}

}  // namespace Tamsel
