/*
 * Stores primitives as raw bits widened to 64 and gives them back through typed views that copy
 * bytes or shift. A graph keeps its nodes in the order they were added, with a map from id to
 * position beside them, so Find is one map lookup.
 */
#include "platform/objstream/Graph.h"

#include <cstring>

namespace tamsel::objstream {

Value Value::Reference(int32_t id) {
    Value v;
    v.kind_ = Kind::Reference;
    v.id_ = id;
    return v;
}

Value Value::FromBits(PrimitiveType type, uint64_t bits) {
    Value v;
    v.kind_ = Kind::Primitive;
    v.type_ = type;
    v.bits_ = bits;
    return v;
}

Value Value::Single(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return FromBits(PrimitiveType::Single, bits);
}

Value Value::Double(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return FromBits(PrimitiveType::Double, bits);
}

int64_t Value::AsSigned() const {
    const size_t size = PrimitiveSize(type_);
    // A size of 0 would need a shift by 64, which is undefined, and 8 bytes have no bits to fill.
    if (size == 0 || size >= 8) return static_cast<int64_t>(bits_);
    // An Int16 of -2 is held as 0xFFFE: the shift by 48 puts its sign at bit 63, and shifting back
    // fills the upper bits with it.
    const unsigned shift = static_cast<unsigned>(64 - 8 * size);
    return static_cast<int64_t>(bits_ << shift) >> shift;
}

float Value::AsSingle() const {
    const auto low = static_cast<uint32_t>(bits_);
    float value = 0;
    std::memcpy(&value, &low, sizeof value);
    return value;
}

double Value::AsDouble() const {
    double value = 0;
    std::memcpy(&value, &bits_, sizeof value);
    return value;
}

int ClassInfo::MemberIndex(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
}

const Value* Node::Member(std::string_view name) const {
    if (kind != NodeKind::Object || !classInfo) return nullptr;
    const int index = classInfo->MemberIndex(name);
    return index < 0 || static_cast<size_t>(index) >= values.size() ? nullptr : &values[static_cast<size_t>(index)];
}

bool Graph::Add(Node node) {
    if (index_.count(node.id)) return false;
    // The size before the push is the position the node gets. Nodes are only appended, so
    // positions stay right.
    index_.emplace(node.id, nodes_.size());
    nodes_.push_back(std::move(node));
    return true;
}

const Node* Graph::Find(int32_t id) const {
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &nodes_[it->second];
}

}  // namespace tamsel::objstream
