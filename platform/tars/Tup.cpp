/*
 * Builds and reads length-prefixed packets whose attributes travel as a map inside the byte field
 * at tag 7. Both encoders share one sequence: BeginPacket leaves room for the length and opens the
 * byte field, the caller writes the attribute map and closes the field, the trailing fields
 * follow, and PatchLength fills in the total last. Decoding goes the other way with two streams,
 * one over the header fields and one over the inner buffer. Attribute values stay as encoded bytes
 * until GetInt32 or GetStruct reads them.
 */
#include "platform/tars/Tup.h"

#include <limits>

#include "platform/tars/Errors.h"
#include "platform/tars/InputStream.h"
#include "platform/tars/TarsStruct.h"

namespace tamsel::tars {

namespace {
void WriteStringMap(OutputStream& os, const TupPacket::StringMap& map, uint32_t tag) {
    os.WriteMapBegin(map.size(), tag);
    for (const auto& [key, value] : map) {
        os.WriteString(key, 0);
        os.WriteString(value, 1);
    }
}

void ReadStringMap(InputStream& is, TupPacket::StringMap& map) {
    map.clear();
    const size_t n = is.ReadMapBegin();
    for (size_t i = 0; i < n; ++i) {
        // Charged before the strings are read, so a large entry count runs into the memory budget
        // as the loop proceeds. A repeated key is charged each time, though only its last value is
        // kept.
        is.Charge(sizeof(TupPacket::StringMap::value_type) + InputStream::kNodeBytes);
        std::string key, value;
        is.Require(0);
        is.ReadString(key);
        is.Require(1);
        is.ReadString(value);
        map.insert_or_assign(std::move(key), std::move(value));
    }
    is.ReadMapEnd();
}

// The header fields 1 to 6 and the start of sBuffer; returns the mark of sBuffer.
size_t BeginPacket(OutputStream& os, int32_t version, int32_t packetType, int32_t messageType, int32_t requestId,
                   std::string_view servantName, std::string_view funcName) {
    // Placeholder for the total length, overwritten by PatchLength. It must be the first thing
    // written, because the caller took the stream size just before as the patch position.
    os.WriteUInt32BigEndian(0);
    os.WriteInt32(version, 1);
    os.WriteInt32(packetType, 2);
    os.WriteInt32(messageType, 3);
    os.WriteInt32(requestId, 4);
    os.WriteString(servantName, 5);
    os.WriteString(funcName, 6);
    return os.BeginBytes(7);
}

// Call this once the last field is written. Measuring from start makes the length include its own
// four bytes and leave out whatever the stream held before: start 100 and size 160 store 60.
void PatchLength(OutputStream& os, size_t start) {
    const size_t length = os.size() - start;
    if (length > std::numeric_limits<uint32_t>::max()) throw EncodeError("tup packet too large");
    os.PatchUInt32BigEndian(start, static_cast<uint32_t>(length));
}
}  // namespace

void TupPacket::Put(std::string name, std::vector<uint8_t> value) {
    attributes_.insert_or_assign(std::move(name), std::move(value));
}

// An int32 at tag 0 takes at most five bytes with its head, so the small reserve is enough. For
// example, 300 is stored as 01 01 2C: an Int16 head, then the value.
void TupPacket::PutInt32(std::string name, int32_t value) {
    OutputStream os(16);
    os.WriteInt32(value, 0);
    Put(std::move(name), os.ToVector());
}

void TupPacket::PutStruct(std::string name, const TarsStruct& value) { Put(std::move(name), EncodeWrapped(value)); }

// The map's transparent comparison lets a string_view be looked up without building a string. The
// pointer refers into attributes_, so a later Decode, which replaces the map, invalidates it.
const std::vector<uint8_t>* TupPacket::Find(std::string_view name) const {
    const auto it = attributes_.find(name);
    return it == attributes_.end() ? nullptr : &it->second;
}

int32_t TupPacket::GetInt32(std::string_view name, const DecodeOptions& options) const {
    const auto* value = Find(name);
    if (!value) ThrowDecodeError("attribute not found: " + std::string(name), 0);
    InputStream is(*value, options);
    is.Require(0);
    return is.ReadInt32();
}

void TupPacket::GetStruct(std::string_view name, TarsStruct& record, const DecodeOptions& options) const {
    const auto* value = Find(name);
    if (!value) ThrowDecodeError("attribute not found: " + std::string(name), 0);
    DecodeWrapped(*value, record, options);
}

void TupPacket::Encode(OutputStream& os) const {
    const size_t start = os.size();
    const size_t mark = BeginPacket(os, version, packetType, messageType, requestId, servantName, funcName);
    os.WriteMapBegin(attributes_.size(), 0);
    // The map iterates in name order, so equal packets encode to the same bytes whatever order the
    // attributes were put in.
    for (const auto& [name, value] : attributes_) {
        os.WriteString(name, 0);
        os.WriteBytes(value, 1);
    }
    os.EndBytes(mark);
    os.WriteInt32(timeout, 8);
    WriteStringMap(os, context, 9);
    WriteStringMap(os, status, 10);
    PatchLength(os, start);
}

std::vector<uint8_t> TupPacket::Encode() const {
    OutputStream os;
    Encode(os);
    return os.ToVector();
}

void TupPacket::Decode(std::span<const uint8_t> bytes, const DecodeOptions& options) {
    InputStream whole(bytes, options);
    // LoadBig reads four bytes unchecked, so the size test has to come first. After that the
    // prefix must equal the input size: a prefix of 20 fails as end of file with 18 bytes, and as
    // a mismatch with 25.
    if (bytes.size() < 4) whole.Fail("read file to end");
    const uint32_t length = wire::LoadBig<uint32_t>(bytes.data());
    if (length < 4) whole.Fail("tup length invalid: " + std::to_string(length));
    if (length > bytes.size()) whole.Fail("read file to end");
    if (length != bytes.size()) {
        whole.Fail("tup length mismatch: " + std::to_string(length) + " of " + std::to_string(bytes.size()) + " bytes");
    }

    // Field reading starts after the length prefix. The packet is reset only once the length has
    // been accepted, so a length error leaves the old contents in place, while a later error
    // leaves a partly filled packet.
    InputStream is(bytes.subspan(4), options);
    *this = TupPacket();
    // The published packet requires its version, request id, names and buffer; the packet
    // type, message type, time-out and the two maps are optional.
    is.Require(1);
    version = is.ReadInt32();
    // Checked before the buffer is touched, since the attribute layout read below is that of
    // version 3.
    if (version != 3) is.Fail("tup version unsupported: " + std::to_string(version));
    if (is.Find(2)) packetType = is.ReadInt32();
    if (is.Find(3)) messageType = is.ReadInt32();
    is.Require(4);
    requestId = is.ReadInt32();
    is.Require(5);
    is.ReadString(servantName);
    is.Require(6);
    is.ReadString(funcName);
    is.Require(7);
    const std::span<const uint8_t> buffer = is.ReadBytes();
    if (is.Find(8)) timeout = is.ReadInt32();
    if (is.Find(9)) ReadStringMap(is, context);
    if (is.Find(10)) ReadStringMap(is, status);

    // The attributes share the packet's memory budget: what the header and maps took is not
    // there for them.
    DecodeOptions attrsOptions = options;
    attrsOptions.memoryCap = is.MemoryBudget() - is.MemoryUsed();
    InputStream attrs(buffer, attrsOptions);
    // A buffer with nothing at tag 0 is accepted and gives a packet without attributes.
    if (attrs.Find(0)) {
        const size_t n = attrs.ReadMapBegin();
        for (size_t i = 0; i < n; ++i) {
            std::string name;
            attrs.Require(0);
            attrs.ReadString(name);
            attrs.Require(1);
            const auto value = attrs.ReadBytes();
            // The charge covers the map node and the value bytes, and comes before the vector copy
            // is allocated. The last of several equal names wins.
            attrs.Charge(sizeof(Attributes::value_type) + InputStream::kNodeBytes + value.size());
            attributes_.insert_or_assign(std::move(name), std::vector<uint8_t>(value.begin(), value.end()));
        }
        attrs.ReadMapEnd();
    }
}

TupPacket TupPacket::Parse(std::span<const uint8_t> bytes, const DecodeOptions& options) {
    TupPacket packet;
    packet.Decode(bytes, options);
    return packet;
}

// Produces the layout of TupPacket::Encode with zero packet type, message type and time-out and
// two empty maps, but encodes the record directly into the stream.
void EncodeTupRequest(OutputStream& os, std::string_view servantName, std::string_view funcName,
                      std::string_view attribute, const TarsStruct& record, int32_t requestId) {
    const size_t start = os.size();
    const size_t mark = BeginPacket(os, 3, 0, 0, requestId, servantName, funcName);
    os.WriteMapBegin(1, 0);
    os.WriteString(attribute, 0);
    const size_t value = os.BeginBytes(1);
    os.WriteStruct(record, 0);
    // The inner byte field is closed before the outer one, because the outer count has to cover
    // the finished attribute, heads included.
    os.EndBytes(value);
    os.EndBytes(mark);
    os.WriteInt32(0, 8);
    os.WriteMapBegin(0, 9);
    os.WriteMapBegin(0, 10);
    PatchLength(os, start);
}

}  // namespace tamsel::tars
