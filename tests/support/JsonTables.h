// Compares the JSON forms of two tables as values: member order aside, and a number that
// stands for a 32-bit float equal when both narrow to the same float (one side may print the
// float's double, the other its shortest text).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Tamsel::Testing {

// Empty when equal, else the path of the first difference.
inline std::string TableJsonDifference(const nlohmann::json& a, const nlohmann::json& b,
                                       const std::string& path = "$") {
    if (a.is_number() && b.is_number()) {
        if (a.is_number_integer() && b.is_number_integer()) return a == b ? "" : path;
        return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>()) ? "" : path;
    }
    if (a.type() != b.type()) return path + " (" + a.dump() + " vs " + b.dump() + ")";
    if (a.is_object()) {
        if (a.size() != b.size()) return path + " (members differ)";
        for (const auto& [key, value] : a.items()) {
            if (!b.contains(key)) return path + "." + key + " (missing)";
            if (auto d = TableJsonDifference(value, b.at(key), path + "." + key); !d.empty()) return d;
        }
        return "";
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return path + " (lengths differ)";
        for (size_t i = 0; i < a.size(); ++i) {
            if (auto d = TableJsonDifference(a[i], b[i], path + "[" + std::to_string(i) + "]"); !d.empty()) return d;
        }
        return "";
    }
    return a == b ? "" : path + " (" + a.dump() + " vs " + b.dump() + ")";
}

}  // namespace Tamsel::Testing
