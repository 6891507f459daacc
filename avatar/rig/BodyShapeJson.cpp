#include "avatar/rig/BodyShapeJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace Tamsel {
namespace {

// A float as the shortest decimal that reads back as the same float.
double Shortest(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

// A JSON number narrowed to a float; beyond the float range it becomes an infinity, which the
// rig refuses.
float Narrow(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

bool ParseKey(const std::string& text, int& key) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, key);
    return ec == std::errc() && at == end && !text.empty();
}

}  // namespace

std::string BodyShapeToJson(const BodyShapeMap& map) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, values] : map) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (float v : values) {
            // JSON has no infinities or NaN: those are written as null, which a read refuses.
            if (std::isfinite(v)) {
                list.push_back(Shortest(v));
            } else {
                list.push_back(nullptr);
            }
        }
        out[std::to_string(key)] = std::move(list);
    }
    return out.dump();
}

Engine::Result<BodyShapeMap> BodyShapeFromJson(std::string_view text) {
    using Out = Engine::Result<BodyShapeMap>;
    // The parser keeps one value of a key given twice: the keys are counted as they are read.
    std::unordered_set<std::string> keys;
    std::string twice;
    const auto json = nlohmann::ordered_json::parse(
        text,
        [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
            if (depth == 1 && event == nlohmann::ordered_json::parse_event_t::key && twice.empty()) {
                auto name = parsed.get<std::string>();
                if (!keys.insert(name).second) twice = std::move(name);
            }
            return true;
        },
        false);
    if (json.is_discarded()) return Out::Fail("the body shape is no JSON text");
    if (!twice.empty()) return Out::Fail("the key \"" + twice + "\" is given twice");
    if (!json.is_object()) return Out::Fail("the body shape is no JSON object");
    BodyShapeMap map;
    for (const auto& [name, value] : json.items()) {
        int key = 0;
        if (!ParseKey(name, key)) return Out::Fail("the key \"" + name + "\" is no region number");
        if (!value.is_array()) return Out::Fail("region " + name + " needs a list of numbers");
        std::vector<float> values;
        for (const auto& v : value) {
            if (!v.is_number()) return Out::Fail("region " + name + " needs a list of numbers");
            values.push_back(Narrow(v.get<double>()));
        }
        if (!map.Add(key, std::move(values))) return Out::Fail("region " + std::to_string(key) + " is given twice");
    }
    return Out::Ok(std::move(map));
}

}  // namespace Tamsel
