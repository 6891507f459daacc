#include "platform/catalog/ContentPath.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Tamsel::Catalog {

bool IsRemoteAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

std::string LocalPath(std::string_view address) {
    if (address.starts_with("file://")) address.remove_prefix(7);
    return std::string(address);
}

bool IsContainedRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    while (start <= path.size()) {
        // The last part has no slash after it, so its end is clamped to the length. A trailing
        // slash leaves start equal to the length, and the extra round finds an empty part: "a/" is
        // refused.
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    // Unsigned, so that UTF-8 bytes above 0x7f do not turn negative and pass for control
    // characters.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':' || c == '%') return false;
    }
    return true;
}

std::string AddressFolder(std::string_view address) {
    const size_t slash = address.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return std::string(address.substr(0, slash));
}

std::string JoinAddress(std::string_view folder, std::string_view relative) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out.push_back('/');
    out.append(relative);
    return out;
}

std::string CatalogHashAddress(std::string_view catalogAddress) {
    std::string out(catalogAddress);
    if (out.ends_with(".json")) out.resize(out.size() - 5);
    return out + ".hash";
}

std::string ReadWholeFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::ostringstream buffer;
    buffer << in.rdbuf();
    ok = !in.bad();
    return buffer.str();
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const fs::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "Cannot write " + temporary.string();
            return false;
        }
    }
    // The stream is closed by the end of its block before this. The temporary file lies in the
    // target's own folder, so the rename need not cross folders.
    fs::rename(temporary, target, ec);
    if (ec) {
        error = "Cannot write " + target.string() + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace Tamsel::Catalog
