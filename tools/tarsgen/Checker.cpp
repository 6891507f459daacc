/*
 * Checks one loaded IDL file in two passes. The first collects the record and enumeration names of
 * the file and its include closure, and the second walks the field types against them. The first
 * slip ends the run through Die.
 */
#include "tools/tarsgen/Checker.h"

#include <functional>
#include <map>
#include <set>

namespace tarsgen {

void Check(const Loader& loader, const IdlFile& file) {
    // Closure adds only included files, so the file itself is put in first.
    std::set<std::string> visible = {file.rel};
    loader.Closure(file.rel, visible);
    std::map<std::string, std::string> records, enums;  // name -> file
    for (const std::string& rel : visible) {
        const IdlFile& f = *loader.files.at(rel);
        for (const Struct& s : f.structs) {
            // Records and enumerations share one set of names, so a record and an enumeration of
            // the same name clash too.
            if (records.count(s.name) || enums.count(s.name))
                Die(f.path.string() + ":" + std::to_string(s.line) + ": " + s.name + " is defined twice");
            records[s.name] = rel;
        }
        for (const Enum& e : f.enums) {
            if (records.count(e.name) || enums.count(e.name))
                Die(f.path.string() + ":" + std::to_string(e.line) + ": " + e.name + " is defined twice");
            enums[e.name] = rel;
        }
    }
    // A std::function, because the lambda calls itself for nested types: for a map of int32 to a
    // list of Tag it visits the map, the key, the list and then Tag.
    std::function<void(const Type&, const Field&)> checkType = [&](const Type& t, const Field& f) {
        if (t.kind == Type::Record) {
            if (enums.count(t.record)) {
                Die(file.path.string() + ":" + std::to_string(f.line) + ": field " + f.name +
                    ": enumeration values travel in int fields, not as " + t.record);
            }
            if (!records.count(t.record)) {
                Die(file.path.string() + ":" + std::to_string(f.line) + ": field " + f.name + ": unknown record " +
                    t.record + " (include its file)");
            }
        }
        if (t.a) checkType(*t.a, f);
        if (t.b) checkType(*t.b, f);
    };
    // Only this file's own fields are checked; an included file needs its own call.
    for (const Struct& s : file.structs) {
        for (const Field& f : s.fields) checkType(*f.type, f);
    }
}

}  // namespace tarsgen
