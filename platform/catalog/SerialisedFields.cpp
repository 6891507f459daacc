/*
 * Checks and converts the JSON values for the FieldCodec templates. The JSON readers explain a
 * failure in `why`, and FieldReader puts the field's path in front of it. Object paths take two
 * stages: CheckPath takes the text while fields are read, and ResolvePath looks it up once the
 * tree is built.
 */
#include "platform/catalog/SerialisedFields.h"

#include <charconv>
#include <cmath>

namespace Tamsel::Catalog::detail {

// Whole numbers pass too; as doubles they are all exact only up to 2^53.
bool ReadNumber(const Json& node, double& out, std::string& why) {
    if (!node.is_number()) {
        why = "expected a number";
        return false;
    }
    out = node.get<double>();
    return true;
}

bool ReadInteger(const Json& node, int64_t min, int64_t max, int64_t& out, std::string& why) {
    // is_number_integer is also true for unsigned values, so these are taken first, before a huge
    // one could be read as a negative int64. Only `max` is tested, as the codecs pass a `min` of 0
    // or less.
    if (node.is_number_unsigned()) {
        const uint64_t v = node.get<uint64_t>();
        if (v > static_cast<uint64_t>(max)) {
            why = "the whole number " + std::to_string(v) + " is out of range";
            return false;
        }
        out = static_cast<int64_t>(v);
        return true;
    }
    if (node.is_number_integer()) {
        const int64_t v = node.get<int64_t>();
        if (v < min || v > max) {
            why = "the whole number " + std::to_string(v) + " is out of range";
            return false;
        }
        out = v;
        return true;
    }
    // A number written as 3.0 ends here too, since it is stored as a float.
    why = "expected a whole number";
    return false;
}

bool ReadComponents(const Json& node, const char* const* names, int n, float* out, std::string& why) {
    // Room for four components, so n must not exceed 4.
    float values[4] = {0, 0, 0, 0};
    if (node.is_array()) {
        if (static_cast<int>(node.size()) != n) {
            why = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        for (int i = 0; i < n; ++i) {
            double v = 0;
            if (!ReadNumber(node[static_cast<size_t>(i)], v, why)) return false;
            values[i] = static_cast<float>(v);
        }
    } else if (node.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = node.find(names[i]);
            if (it == node.end()) {
                why = std::string("missing member \"") + names[i] + "\"";
                return false;
            }
            double v = 0;
            if (!ReadNumber(*it, v, why)) return false;
            values[i] = static_cast<float>(v);
        }
    } else {
        why = "expected a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        // Tested after narrowing: 1e39 is finite as a double but beyond the largest float, about
        // 3.4e38.
        if (!std::isfinite(values[i])) {
            why = "a value is too large for a float";
            return false;
        }
        out[i] = values[i];
    }
    return true;
}

bool ReadMatrix(const Json& node, glm::mat4& out, std::string& why) {
    float e[16];
    if (node.is_array() && node.size() == 16) {
        for (size_t i = 0; i < 16; ++i) {
            double v = 0;
            if (!ReadNumber(node[i], v, why)) return false;
            e[i] = static_cast<float>(v);
        }
    } else if (node.is_object()) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                const std::string name = "e" + std::to_string(r) + std::to_string(c);
                auto it = node.find(name);
                double v = 0;
                if (it == node.end()) {
                    why = "missing member \"" + name + "\"";
                    return false;
                }
                if (!ReadNumber(*it, v, why)) return false;
                e[r * 4 + c] = static_cast<float>(v);
            }
        }
    } else {
        why = "expected a 4x4 matrix (16 numbers, row by row)";
        return false;
    }
    glm::mat4 m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!std::isfinite(e[r * 4 + c])) {
                why = "a value is too large for a float";
                return false;
            }
            // glm indexes by column, then row, so the row-by-row input is turned: member e12, or
            // item 6 of a list, goes to m[2][1].
            m[c][r] = e[r * 4 + c];
        }
    }
    // Assigned only once all 16 values have passed, so a failure leaves the caller's matrix as it
    // was.
    out = m;
    return true;
}

bool CheckPath(const Json& node, std::string& path, std::string& why) {
    // Null leaves `path` untouched; the caller tests the node itself to tell null (no object) from
    // an empty path (the root).
    if (node.is_null()) return true;
    if (!node.is_string()) {
        why = "expected the path of an object in the template";
        return false;
    }
    path = node.get<std::string>();
    return true;
}

bool ParseIntKey(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be used up: "12x" stops early and is refused, as are "+5" and a value
    // too large for int. "07" gives 7, so two different texts can make the same key.
    return ec == std::errc() && ptr == end;
}

std::shared_ptr<Engine::GameObject> ResolvePath(const ReadContext& context, const std::string& path) {
    // A null result is no read failure: the resolver then sets the reference to null.
    if (!context.root) return nullptr;
    if (path.empty()) return context.root;
    return context.root->transform().Find(path);
}

}  // namespace Tamsel::Catalog::detail
