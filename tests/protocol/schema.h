// Test helpers over our reference tables of the records of every domain
// (tests/protocol/records/<domain>.txt and enums.txt): the one reader of those tables, values
// that set every field away from its starting value, and an encoder of the expected bytes
// written from the wire rules alone, independent of platform/tars.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace schema {

struct Type {
    std::string word;       // bool int32 int64 float double string list map, or a record name
    std::shared_ptr<Type> a, b;
};

struct Field {
    int tag;
    std::string name;
    std::string typeWord;
    std::shared_ptr<Type> type;
    std::string start;      // JSON text of the starting value
};

struct Record {
    std::string name;
    std::string domain;     // the stem of the table file it is in
    std::vector<Field> fields;
};

using Schema = std::map<std::string, Record>;

inline std::shared_ptr<Type> ParseType(const std::vector<std::string>& w, size_t& i) {
    auto t = std::make_shared<Type>();
    if (w.at(i) == "list" && w.at(i + 1) == "of") {
        t->word = "list";
        i += 2;
        t->a = ParseType(w, i);
    } else if (w.at(i) == "map") {
        t->word = "map";
        ++i;
        t->a = ParseType(w, i);
        if (w.at(i) != "to") throw std::runtime_error("bad map type");
        ++i;
        t->b = ParseType(w, i);
    } else {
        t->word = w.at(i++);
    }
    return t;
}

inline std::string StandardStart(const std::string& word) {
    if (word == "bool") return "false";
    if (word == "int32" || word == "int64") return "0";
    if (word == "float" || word == "double") return "0.0";
    if (word == "string") return "\"\"";
    return "null";
}

// The folder of the reference tables.
inline std::string TablesDir() { return TAMSEL_SOURCE_DIR "/tests/protocol/records"; }

// The words of each line of a table file that is neither blank nor a comment.
inline std::vector<std::vector<std::string>> Lines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::vector<std::string>> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        std::vector<std::string> words;
        for (std::string w; ss >> w;) words.push_back(w);
        if (!words.empty()) out.push_back(std::move(words));
    }
    return out;
}

// One table file: record NAME, then TAG NAME TYPE-WORD [START] per field.
inline Schema Load(const std::string& path) {
    const std::string domain = std::filesystem::path(path).stem().string();
    Schema out;
    Record* cur = nullptr;
    for (const std::vector<std::string>& words : Lines(path)) {
        if (words[0] == "record") {
            if (out.count(words.at(1))) throw std::runtime_error(words[1] + " is tabled twice in " + path);
            cur = &out[words.at(1)];
            cur->name = words.at(1);
            cur->domain = domain;
            continue;
        }
        if (!cur) throw std::runtime_error("a field before any record in " + path);
        Field f;
        f.tag = std::stoi(words.at(0));
        f.name = words.at(1);
        // A map value that is itself a map is in parentheses: map int32 to (map int32 to SeatUser).
        std::vector<std::string> bare;
        for (std::string w : words) {
            std::erase(w, '(');
            std::erase(w, ')');
            bare.push_back(w);
        }
        size_t i = 2;
        f.type = ParseType(bare, i);
        for (size_t k = 2; k < i; ++k) f.typeWord += (k > 2 ? " " : "") + words[k];
        f.start = i < words.size() ? words[i] : StandardStart(f.type->word);
        cur->fields.push_back(f);
    }
    return out;
}

// The domains that have a table file (every file of the folder but enums.txt), sorted.
inline std::vector<std::string> Domains() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(TablesDir())) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".txt" && stem != "enums") out.push_back(stem);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The reference tables of every domain; a record tabled twice is an error.
inline Schema LoadAll() {
    Schema all;
    for (const std::string& domain : Domains()) {
        for (auto& [name, record] : Load(TablesDir() + "/" + domain + ".txt")) {
            if (!all.emplace(name, record).second) throw std::runtime_error(name + " is tabled in two domains");
        }
    }
    return all;
}

struct Enum {
    std::string name;
    std::string domain;
    std::vector<std::pair<std::string, int32_t>> members;  // in declaration order
};

// enums.txt: enum NAME DOMAIN, then NAME VALUE per member.
inline std::map<std::string, Enum> LoadEnums() {
    const std::string path = TablesDir() + "/enums.txt";
    std::map<std::string, Enum> out;
    Enum* cur = nullptr;
    for (const std::vector<std::string>& words : Lines(path)) {
        if (words[0] == "enum") {
            if (out.count(words.at(1))) throw std::runtime_error(words[1] + " is tabled twice in " + path);
            cur = &out[words.at(1)];
            cur->name = words.at(1);
            cur->domain = words.at(2);
            continue;
        }
        if (!cur) throw std::runtime_error("a member before any enumeration in " + path);
        cur->members.emplace_back(words.at(0), std::stoi(words.at(1)));
    }
    return out;
}

inline bool IsRecord(const Type& t) {
    static const char* kWords[] = {"bool", "int32", "int64", "float", "double", "string", "list", "map"};
    for (const char* w : kWords) {
        if (t.word == w) return false;
    }
    return true;
}

// A value of the type that differs from the starting value; `seed` varies it.
inline nlohmann::json MakeValue(const Schema& s, const Type& t, int seed, const std::string& start, int depth) {
    using nlohmann::json;
    if (t.word == "bool") return start != "true";
    if (t.word == "int32") {
        // One-, two- and four-byte integers in turn.
        const int64_t candidates[] = {-(seed % 100) - 2, 1000 + seed, 100000 + seed};
        int64_t v = candidates[seed % 3];
        if (std::to_string(v) == start) ++v;
        return v;
    }
    if (t.word == "int64") {
        // Beyond the int32 range every other time, so an int32 slip cannot hold it.
        int64_t v = seed % 2 == 0 ? 5000000000LL + seed : -70000 - seed;
        if (std::to_string(v) == start) ++v;
        return v;
    }
    if (t.word == "float") return 1.5 + seed;
    if (t.word == "double") return 0.25 + seed;
    if (t.word == "string") return "s" + std::to_string(seed) + "\xC2\xB7\xC3\xA9";  // "s7·é"
    if (t.word == "list") {
        json a = json::array();
        for (int k = 0; k < 2; ++k) a.push_back(MakeValue(s, *t.a, seed + k + 1, StandardStart(t.a->word), depth + 1));
        return a;
    }
    if (t.word == "map") {
        json o = json::object();
        for (int k = 0; k < 2; ++k) {
            const std::string key = t.a->word == "string" ? "k" + std::to_string(seed + k) : std::to_string(k == 0 ? seed + 3 : -(seed + 9));
            o[key] = MakeValue(s, *t.b, seed + k + 1, StandardStart(t.b->word), depth + 1);
        }
        return o;
    }
    // A record: every field away from its start, to a bounded depth.
    const Record& r = s.at(t.word);
    json o = json::object();
    if (depth > 6) return o;
    for (const Field& f : r.fields) o[f.name] = MakeValue(s, *f.type, seed * 3 + f.tag + 1, f.start, depth + 1);
    return o;
}

// --- The independent encoder: the Tars write rules, written afresh for the tests. ---

inline void Head(std::string& o, int type, int tag) {
    if (tag < 15) {
        o += static_cast<char>((tag << 4) | type);
    } else {
        o += static_cast<char>(0xF0 | type);
        o += static_cast<char>(tag);
    }
}

inline void Big(std::string& o, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) o += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void Int(std::string& o, int64_t v, int tag) {
    if (v == 0) {
        Head(o, 12, tag);
    } else if (v >= -128 && v <= 127) {
        Head(o, 0, tag);
        Big(o, static_cast<uint64_t>(v), 1);
    } else if (v >= -32768 && v <= 32767) {
        Head(o, 1, tag);
        Big(o, static_cast<uint64_t>(v), 2);
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
        Head(o, 2, tag);
        Big(o, static_cast<uint64_t>(v), 4);
    } else {
        Head(o, 3, tag);
        Big(o, static_cast<uint64_t>(v), 8);
    }
}

inline void Str(std::string& o, const std::string& v, int tag) {
    if (v.size() < 256) {
        Head(o, 6, tag);
        o += static_cast<char>(v.size());
    } else {
        Head(o, 7, tag);
        Big(o, v.size(), 4);
    }
    o += v;
}

void EncodeRecord(std::string& o, const Schema& s, const Record& r, const nlohmann::json& v);

inline void Encode(std::string& o, const Schema& s, const Type& t, const nlohmann::json& v, int tag) {
    if (t.word == "bool") return Int(o, v.get<bool>() ? 1 : 0, tag);
    if (t.word == "int32" || t.word == "int64") return Int(o, v.get<int64_t>(), tag);
    if (t.word == "float") {
        const float f = v.get<float>();
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Head(o, 4, tag);
        return Big(o, bits, 4);
    }
    if (t.word == "double") {
        const double d = v.get<double>();
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        Head(o, 5, tag);
        return Big(o, bits, 8);
    }
    if (t.word == "string") {
        if (v.is_null()) return;
        return Str(o, v.get<std::string>(), tag);
    }
    if (t.word == "list") {
        if (v.is_null()) return;
        Head(o, 9, tag);
        Int(o, static_cast<int64_t>(v.size()), 0);
        for (const auto& e : v) Encode(o, s, *t.a, e, 0);
        return;
    }
    if (t.word == "map") {
        Head(o, 8, tag);
        if (v.is_null()) return Int(o, 0, 0);
        Int(o, static_cast<int64_t>(v.size()), 0);
        // The order of a map written from a sorted C++ map: by key value.
        std::vector<std::pair<nlohmann::json, nlohmann::json>> entries;
        for (auto it = v.begin(); it != v.end(); ++it) {
            nlohmann::json key = t.a->word == "string" ? nlohmann::json(it.key()) : nlohmann::json(std::stoll(it.key()));
            entries.emplace_back(key, it.value());
        }
        std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [key, value] : entries) {
            Encode(o, s, *t.a, key, 0);
            Encode(o, s, *t.b, value, 1);
        }
        return;
    }
    if (v.is_null()) return;
    Head(o, 10, tag);
    EncodeRecord(o, s, s.at(t.word), v);
    Head(o, 11, 0);
}

inline void EncodeRecord(std::string& o, const Schema& s, const Record& r, const nlohmann::json& v) {
    for (const Field& f : r.fields) {
        const nlohmann::json value = v.contains(f.name) ? v.at(f.name) : nlohmann::json::parse(f.start);
        Encode(o, s, *f.type, value, f.tag);
    }
}

inline std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

}  // namespace schema
