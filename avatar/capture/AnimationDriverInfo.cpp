/*
 * Turns the host's frame text into bone and face arrays and writes them back as JSON. Reading
 * checks the size first, then parses under a depth limit, then converts field by field into a
 * local frame. The helpers report a wrong type by throwing, and Read turns that into its false
 * result and error text.
 */
#include "avatar/capture/AnimationDriverInfo.h"

#include <nlohmann/json.hpp>

namespace Tamsel {
namespace {

using json = nlohmann::json;

// A frame is an object of arrays of objects of arrays.
constexpr int kMaxDepth = 4;

struct FrameError {
    std::string what;
};

// Integers count as numbers too, so [0, 1] reads as well as [0.0, 1.0]. One element of another
// type, null included, refuses the array.
std::vector<float> Floats(const json& node, const std::string& where) {
    if (!node.is_array()) throw FrameError{where + " is not an array of numbers"};
    std::vector<float> values;
    values.reserve(node.size());
    for (const auto& value : node) {
        if (!value.is_number()) throw FrameError{where + " is not an array of numbers"};
        values.push_back(value.get<float>());
    }
    return values;
}

std::vector<float> OptionalFloats(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    return Floats(*it, where + "." + key);
}

}  // namespace

bool AnimationDriverInfo::Read(std::string_view text, AnimationDriverInfo& out, std::string& error) {
    if (text.size() > kMaxCaptureFrameBytes) {
        error = "the capture frame is larger than " + std::to_string(kMaxCaptureFrameBytes) + " bytes";
        return false;
    }
    // Values nested too deep are dropped as they are read, so no deep tree is ever built.
    bool tooDeep = false;
    // The root opens at depth 0 and a number inside a record's "rotation" is reported at depth 4,
    // the deepest a frame needs. The final false makes a syntax error yield a discarded value
    // instead of an exception.
    const json root = json::parse(
        text.begin(), text.end(),
        [&tooDeep](int depth, json::parse_event_t, json&) {
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    // Tested before is_discarded, because dropping deep values can discard the root too and the
    // wrong reason would be given.
    if (tooDeep) {
        error = "the capture frame is nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    if (root.is_discarded() || !root.is_object()) {
        error = "the capture frame is not a JSON object";
        return false;
    }
    AnimationDriverInfo frame;
    try {
        if (const auto bones = root.find("fullDriverData"); bones != root.end() && !bones->is_null()) {
            if (!bones->is_array()) throw FrameError{"fullDriverData is not an array of bone records"};
            frame.fullDriverData.reserve(bones->size());
            for (size_t i = 0; i < bones->size(); ++i) {
                const json& record = (*bones)[i];
                const std::string where = "fullDriverData[" + std::to_string(i) + "]";
                // A record's position names its bone, so a null record is an error, not a gap to
                // skip. An empty object keeps its place with three empty arrays.
                if (!record.is_object()) throw FrameError{where + " is not a bone record"};
                DriverData data;
                data.rotation = OptionalFloats(record, "rotation", where);
                data.translation = OptionalFloats(record, "translation", where);
                data.scale = OptionalFloats(record, "scale", where);
                frame.fullDriverData.push_back(std::move(data));
            }
        }
        frame.faceDriverData = OptionalFloats(root, "faceDriverData", "frame");
    } catch (const FrameError& e) {
        error = "the capture frame's " + e.what;
        return false;
    }
    out = std::move(frame);
    return true;
}

// Empty arrays are written out as [], which Read takes the same way as an absent field.
std::string AnimationDriverInfo::ToJson() const {
    json bones = json::array();
    for (const auto& record : fullDriverData) {
        bones.push_back({{"rotation", record.rotation}, {"translation", record.translation}, {"scale", record.scale}});
    }
    return json{{"fullDriverData", bones}, {"faceDriverData", faceDriverData}}.dump();
}

}  // namespace Tamsel
