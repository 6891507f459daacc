// Writer of the class library's binary object serialisation, for fixtures, the demo content
// and tamsel-tool tables: the inverse of platform/objstream's reader, laid out as the class
// library lays out its own streams.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/objstream/Graph.h"

namespace tamsel::objstream {

// A graph that cannot be written (a reference without its node, a member value that does
// not fit its declared type).
class WriteError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The header, then the root and every node it reaches in the order they are first referred
// to: strings and nodes marked inlined where they are first referred to (up to 16 levels
// deep), other nodes at the top level after a reference; a class's description once, later objects of the same
// ClassInfo by id; each library before the first record that names it; runs of nulls in
// arrays as one record; the end record. Nodes the root does not reach are left out.
std::vector<uint8_t> Write(const Graph& graph);

// Makes graphs with fresh ids from one counter: top-level nodes take the next number,
// inlined ones its negation (as the class library numbers the value objects it writes in
// place; its readers take -n for n, so the two must never meet), and never -1.
class GraphBuilder {
public:
    int32_t String(std::string text);
    int32_t Object(std::shared_ptr<const ClassInfo> info, std::vector<Value> members, bool inlined = false);
    int32_t Array(ArrayForm form, MemberType elementType, std::vector<Value> elements, bool inlined = false);
    // The graph with that root; the builder starts afresh.
    Graph Finish(int32_t rootId);

private:
    int32_t NextId(bool inlined) {
        if (inlined && next_ == 1) ++next_;
        const int32_t id = next_++;
        return inlined ? -id : id;
    }
    int32_t Add(Node node);

    Graph graph_;
    int32_t next_ = 1;
};

}  // namespace tamsel::objstream
