// Reader of the class library's binary object serialisation into the object model of
// Graph.h. It reads the records an object graph of plain classes, lists and dictionaries is
// written in: the header, libraries, classes with member names and types, classes by id,
// strings, primitives, references (fixed up once the whole stream is read), nulls and null
// runs, single-dimension primitive, string and object arrays, and the end record.
//
// It is allow-listed: every class an object of the stream belongs to must be one the caller
// names (matched by simple name: the library and the namespace are not looked at) or one of
// the class library's generic list, dictionary, key-value pair and equality comparers; any
// other class name is refused before its object is read. Every length and count is checked
// against the bytes left, every reference must resolve, nesting, objects and array elements
// are capped (ReadOptions), and a failure throws ReadError naming its cause and byte offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "platform/objstream/Graph.h"

namespace tamsel::objstream {

struct ReadOptions {
    // Simple names of the classes whose objects the stream may hold (besides the class
    // library's containers, always allowed).
    std::unordered_set<std::string> allowedClasses;
    // Largest stream read at all; bounds every allocation below.
    size_t maxInputSize = size_t{64} << 20;
    // Deepest nesting of objects written inside other objects (each level is a frame of the
    // recursive reader).
    uint32_t maxDepth = 32;
    // Most strings, objects and arrays in one stream.
    size_t maxObjects = size_t{1} << 20;
    // Most array elements in one stream, counted from the arrays' lengths: a run of nulls
    // takes a few bytes for any number of elements, so lengths alone do not bound memory.
    size_t maxElements = size_t{1} << 22;
};

class ReadError : public std::runtime_error {
public:
    ReadError(const std::string& cause, size_t offset)
        : std::runtime_error(cause + " at byte " + std::to_string(offset)), cause_(cause), offset_(offset) {}
    const std::string& cause() const { return cause_; }
    size_t offset() const { return offset_; }

private:
    std::string cause_;
    size_t offset_;
};

// The graph of a whole stream; throws ReadError.
Graph Read(std::span<const uint8_t> bytes, const ReadOptions& options);

// Whether a full class name is allowed by the options (see above).
bool IsAllowedClass(std::string_view fullName, const ReadOptions& options);

}  // namespace tamsel::objstream
