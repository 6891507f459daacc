/*
 * Maps an extensionless resource path to a file under one process-wide folder and reads it whole
 * on every call, keeping no cache. Template and text loads share the same path check and byte
 * reader; the first then parses the bytes, the second hands them back as they are. The folder is
 * looked up at each load, so changing it affects later loads only.
 */
#include "platform/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/Console.h"

namespace Tamsel::Resources {
namespace {

namespace fs = std::filesystem;

std::string& FolderSetting() {
    static std::string folder = "PackagedResources";
    return folder;
}

// The file for a resource path and extension; none for a path that leaves the folder.
std::optional<fs::path> FileFor(const std::string& path, const char* extension) {
    const fs::path relative(path + extension);
    // Joining with / would let an absolute or drive-rooted operand replace the folder, so both are
    // refused first.
    if (path.empty() || relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative) {
        if (part == "..") return std::nullopt;
    }
    return fs::path(FolderSetting()) / relative;
}

std::optional<std::string> ReadFile(const std::string& path, const char* extension) {
    const auto file = FileFor(path, extension);
    std::error_code ec;
    if (!file || !fs::is_regular_file(*file, ec)) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

const std::string& Folder() { return FolderSetting(); }
void SetFolder(std::string folder) { FolderSetting() = std::move(folder); }

std::shared_ptr<const Catalog::ObjectTemplate> LoadTemplate(const std::string& path) {
    const auto bytes = ReadFile(path, ".template");
    if (!bytes) return nullptr;
    auto parsed = std::make_shared<Catalog::ObjectTemplate>();
    std::string error;
    if (!Catalog::ObjectTemplate::Parse(*bytes, *parsed, error)) {
        Engine::Console::LogError("packaged resource " + path + ": " + error);
        return nullptr;
    }
    return parsed;
}

std::optional<std::string> LoadText(const std::string& path) {
    // Order decides: with both x.txt and x.json present the .txt wins, and an empty file still
    // counts as found.
    for (const char* extension : {".txt", ".json", ".bytes"}) {
        if (auto bytes = ReadFile(path, extension)) return bytes;
    }
    return std::nullopt;
}

}  // namespace Tamsel::Resources
