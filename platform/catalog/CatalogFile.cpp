/*
 * Reads catalog JSON into checked structures, writes such structures back to JSON, and works out
 * which bundles each bundle's entries need. ParseCatalog takes the members one by one through a
 * FieldReader, bundles before entries because entries are checked against the bundle names. It
 * then runs NeededBundles to enforce the dependency limit across the whole graph. The helpers
 * report failure by returning false or null with the error already filled in, and the callers stop
 * there, so the error describes the first problem met.
 */
#include "platform/catalog/CatalogFile.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <set>

#include "platform/catalog/ContentPath.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/catalog/Sha256.h"

namespace Tamsel::Catalog {
namespace {

using nlohmann::json;

// Reads members of the catalog with their types checked; the first failure is kept as one
// error naming the field ("bundles[2].size must be ...").
class FieldReader {
public:
    explicit FieldReader(std::string& error) : error_(error) {}

    // Returns false in all cases so that a caller can report and leave in one statement. It
    // overwrites the error, so reading must stop after the first failure.
    bool Fail(const std::string& field, const std::string& what) {
        error_ = "field " + field + " " + what;
        return false;
    }
    static std::string At(const std::string& list, size_t index) { return list + "[" + std::to_string(index) + "]"; }
    // Joins `bundles[2]` and `size` to `bundles[2].size`; with no enclosing object the bare name
    // is used.
    static std::string Member(const std::string& object, const char* name) {
        return object.empty() ? name : object + "." + name;
    }

    // A member that must be there as a non-empty text.
    bool Text(const json& object, const std::string& where, const char* name, std::string& out) {
        auto it = object.find(name);
        if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            return Fail(Member(where, name), "must be a non-empty text");
        }
        out = it->get_ref<const std::string&>();
        return true;
    }
    // A member that may be missing (or null) or a list of non-empty texts; `counted` is
    // raised by every text read and may not pass `cap`.
    bool Texts(const json& object, const std::string& where, const char* name, std::vector<std::string>& out,
               size_t& counted, size_t cap, const char* capName) {
        auto it = object.find(name);
        if (it == object.end() || it->is_null()) return true;
        const std::string field = Member(where, name);
        if (!it->is_array()) return Fail(field, "must be a list of texts");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& item = (*it)[i];
            if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
                return Fail(At(field, i), "must be a non-empty text");
            }
            // `counted` belongs to the caller and runs on across calls, so the cap holds for all
            // lists together. With a cap of 3 and two bundles of two dependencies each, the
            // failure is at `bundles[1].dependencies[1]`. Counting comes before the copy, so no
            // text past the cap is stored.
            if (++counted > cap)
                return Fail(At(field, i),
                            std::string("passes the limit of ") + std::to_string(cap) + " (" + capName + ")");
            out.push_back(item.get_ref<const std::string&>());
        }
        return true;
    }
    // An integer member from 0 to `max`.
    bool Size(const json& object, const std::string& where, const char* name, int64_t max, int64_t& out) {
        auto it = object.find(name);
        const std::string range = "must be an integer from 0 to " + std::to_string(max);
        // The parser stores integers without a minus sign as unsigned, so this one test turns away
        // -1, 1.5 and 1.0 alike.
        if (it == object.end() || !it->is_number_unsigned()) return Fail(Member(where, name), range);
        const uint64_t value = it->get<uint64_t>();
        // Compared as unsigned before the conversion: a value above the int64_t range would
        // otherwise turn negative and slip under the limit.
        if (value > static_cast<uint64_t>(max)) return Fail(Member(where, name), range);
        out = static_cast<int64_t>(value);
        return true;
    }
    // A list member that must be there; no more than `cap` items.
    const json* List(const json& object, const char* name, size_t cap, const char* capName) {
        auto it = object.find(name);
        if (it == object.end() || !it->is_array()) {
            Fail(name, "must be a list");
            return nullptr;
        }
        // The count is tested before any item is looked at, so an oversized list costs no further
        // work here.
        if (it->size() > cap) {
            Fail(name, "holds " + std::to_string(it->size()) + " items, more than the limit of " + std::to_string(cap) +
                           " (" + capName + ")");
            return nullptr;
        }
        // Points into the parsed document, which must stay alive while the list is used.
        return &*it;
    }

private:
    std::string& error_;
};

bool ParseBundles(const json& list, const CatalogLimits& limits, std::vector<CatalogBundle>& out, FieldReader& read) {
    std::set<std::string> names;
    // One count for all bundles. It limits the names as written, before NeededBundles counts what
    // they lead to.
    size_t dependencies = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = FieldReader::At("bundles", i);
        const json& item = list[i];
        if (!item.is_object()) return read.Fail(where, "must be an object");
        CatalogBundle bundle;
        if (!read.Text(item, where, "name", bundle.name) || !read.Text(item, where, "file", bundle.file) ||
            !read.Text(item, where, "hash", bundle.hash) ||
            !read.Size(item, where, "size", limits.maxBundleSize, bundle.size) ||
            !read.Texts(item, where, "dependencies", bundle.dependencies, dependencies, limits.maxDependencies,
                        "maxDependencies")) {
            return false;
        }
        if (!IsContainedRelativePath(bundle.file)) {
            return read.Fail(where + ".file", "must be a relative path inside the catalog's folder: " + bundle.file);
        }
        if (!IsSha256Hex(bundle.hash)) return read.Fail(where + ".hash", "must be 64 lower-case hex digits");
        // The set keeps its own copy of the name, so moving the bundle into `out` afterwards does
        // not disturb it.
        if (!names.insert(bundle.name).second) return read.Fail(where + ".name", "repeats bundle " + bundle.name);
        out.push_back(std::move(bundle));
    }
    // A second pass, because a bundle may depend on one listed after it and the set of names is
    // complete only now. Self-references and cycles pass this check; the walk in NeededBundles
    // copes with them.
    for (size_t i = 0; i < out.size(); ++i) {
        for (size_t d = 0; d < out[i].dependencies.size(); ++d) {
            if (!names.count(out[i].dependencies[d])) {
                return read.Fail(FieldReader::At(FieldReader::At("bundles", i) + ".dependencies", d),
                                 "names unknown bundle " + out[i].dependencies[d]);
            }
        }
    }
    return true;
}

bool ParseEntries(const json& list, const std::vector<CatalogBundle>& bundles, std::vector<CatalogEntry>& out,
                  FieldReader& read) {
    std::set<std::string> names;
    for (const auto& bundle : bundles) names.insert(bundle.name);
    // Texts needs a counter, but labels have no limit of their own, so the cap passed below is the
    // largest size_t. Repeated keys are not refused either; several entries may share one.
    size_t labels = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = FieldReader::At("entries", i);
        const json& item = list[i];
        if (!item.is_object()) return read.Fail(where, "must be an object");
        CatalogEntry entry;
        if (!read.Text(item, where, "key", entry.key) || !read.Text(item, where, "type", entry.type) ||
            !read.Text(item, where, "bundle", entry.bundle) ||
            !read.Texts(item, where, "labels", entry.labels, labels, std::numeric_limits<size_t>::max(), "")) {
            return false;
        }
        if (!IsKnownContentType(entry.type))
            return read.Fail(where + ".type", "names unknown content type " + entry.type);
        if (!names.count(entry.bundle)) return read.Fail(where + ".bundle", "names unknown bundle " + entry.bundle);
        out.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

bool ParseCatalog(std::string_view text, CatalogData& out, std::string& error, const CatalogLimits& limits) {
    // The last argument turns exceptions off: bad syntax gives a discarded value, tested next.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "catalog is not a JSON object";
        return false;
    }
    FieldReader read(error);
    auto format = root.find("format");
    if (format == root.end() || !format->is_number_unsigned() || format->get<uint64_t>() != 1) {
        return read.Fail("format", "must be the integer 1");
    }
    // Filled separately and moved to `out` at the very end, which leaves the caller's data
    // untouched on failure.
    CatalogData parsed;
    // May be missing or empty, but a null is refused here, unlike a null list of dependencies or
    // labels.
    if (auto id = root.find("locatorId"); id != root.end()) {
        if (!id->is_string()) return read.Fail("locatorId", "must be a text");
        parsed.locatorId = id->get_ref<const std::string&>();
    }
    const json* bundles = read.List(root, "bundles", limits.maxBundles, "maxBundles");
    // Not read when `bundles` has failed, since a second failure would overwrite the first error.
    const json* entries = bundles ? read.List(root, "entries", limits.maxEntries, "maxEntries") : nullptr;
    if (!entries || !ParseBundles(*bundles, limits, parsed.bundles, read) ||
        !ParseEntries(*entries, parsed.bundles, parsed.entries, read)) {
        return false;
    }
    // The lists are thrown away; the call is made for its limit check, which needs names already
    // known to be unique and resolved.
    std::vector<std::vector<size_t>> needed;
    if (!NeededBundles(parsed, limits.maxDependencies, needed, error)) return false;
    out = std::move(parsed);
    return true;
}

bool NeededBundles(const CatalogData& catalog, size_t maxDependencies, std::vector<std::vector<size_t>>& out,
                   std::string& error) {
    const size_t count = catalog.bundles.size();
    // The keys borrow the names inside `catalog`, so they hold only as long as it is unchanged.
    std::map<std::string_view, size_t> indexOf;
    for (size_t i = 0; i < count; ++i) indexOf.emplace(catalog.bundles[i].name, i);
    std::vector<std::vector<size_t>> direct(count);
    for (size_t i = 0; i < count; ++i) {
        for (const auto& name : catalog.bundles[i].dependencies) {
            auto it = indexOf.find(name);
            // Unknown names are skipped, which matters only for catalogs that did not pass
            // ParseCatalog.
            if (it != indexOf.end()) direct[i].push_back(it->second);
        }
    }
    std::vector<bool> holdsEntries(count, false);
    for (const auto& entry : catalog.entries) {
        if (auto it = indexOf.find(entry.bundle); it != indexOf.end()) holdsEntries[it->second] = true;
    }
    std::vector<std::vector<size_t>> needed(count);
    // `count` is no bundle's index, so at first nothing counts as seen. Storing the walk's number
    // instead of a flag avoids clearing the list for every starting bundle.
    std::vector<size_t> seenBy(count, count);  // the walk that last reached a bundle
    std::vector<size_t> stack;
    size_t total = 0;
    for (size_t first = 0; first < count; ++first) {
        if (!holdsEntries[first]) continue;
        // Depth first in listed order: the next bundle to take is on top of the stack.
        stack.assign(1, first);
        while (!stack.empty()) {
            const size_t bundle = stack.back();
            stack.pop_back();
            // A bundle can wait on the stack twice. If A lists B and C, and B lists C, then C is
            // pushed by A and again by B; the second one popped is dropped here, giving A, B, C.
            // The same test ends cycles.
            if (seenBy[bundle] == first) continue;
            seenBy[bundle] = first;
            needed[first].push_back(bundle);
            // `total` runs across all walks and leaves out the starting bundle. A chain of three
            // bundles that all hold entries counts 2 + 1 + 0 = 3, so a limit of 2 fails during the
            // second walk. Testing inside the loop stops the lists from growing far past the limit
            // first.
            if (bundle != first && ++total > maxDependencies) {
                error = "catalog needs more than " + std::to_string(maxDependencies) +
                        " bundle dependencies in all (maxDependencies); bundle " + catalog.bundles[first].name +
                        " alone needs " + std::to_string(needed[first].size() - 1) + " or more";
                return false;
            }
            // Pushed in reverse so that the dependency listed first ends up on top and is taken
            // next.
            for (auto it = direct[bundle].rbegin(); it != direct[bundle].rend(); ++it) {
                if (seenBy[*it] != first) stack.push_back(*it);
            }
        }
    }
    out = std::move(needed);
    return true;
}

bool HashFileMatches(std::string_view hashFile, std::string_view catalogHash) {
    const auto begin = hashFile.find_first_not_of(" \t\r\n");
    // A blank hash file matches only an empty catalog hash.
    if (begin == std::string_view::npos) return catalogHash.empty();
    const auto end = hashFile.find_last_not_of(" \t\r\n");
    // `end` is the position of the last character kept, hence the + 1. The comparison is exact, so
    // upper-case digits do not match lower-case ones.
    return hashFile.substr(begin, end - begin + 1) == catalogHash;
}

std::string WriteCatalog(const CatalogData& catalog) {
    // The JSON object keeps its members sorted by name, so equal catalogs give equal bytes and
    // therefore the same hash.
    json root = {{"format", 1}, {"bundles", json::array()}, {"entries", json::array()}};
    if (!catalog.locatorId.empty()) root["locatorId"] = catalog.locatorId;
    for (const auto& b : catalog.bundles) {
        root["bundles"].push_back(
            {{"name", b.name}, {"file", b.file}, {"hash", b.hash}, {"size", b.size}, {"dependencies", b.dependencies}});
    }
    for (const auto& e : catalog.entries) {
        json entry = {{"key", e.key}, {"type", e.type}, {"bundle", e.bundle}};
        // Empty labels are left out, while dependencies are written even when empty; ParseCatalog
        // accepts both forms.
        if (!e.labels.empty()) entry["labels"] = e.labels;
        root["entries"].push_back(std::move(entry));
    }
    return root.dump(2) + "\n";
}

}  // namespace Tamsel::Catalog
