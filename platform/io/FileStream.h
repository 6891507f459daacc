// A stream over a file. Every failure of the file system (a missing folder, no permission, a
// full disk) throws IOError naming the path and the system's reason; a write counts only
// once the system took all of it, and Close reports a failure to put the last bytes away.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/Stream.h"

namespace Tamsel::IO {

enum class FileMode {
    Open,    // an existing file, for reading
    Create,  // a new file or an emptied one, for writing
};

class FileStream : public Stream {
public:
    static std::unique_ptr<FileStream> Open(const std::string& path, FileMode mode);
    ~FileStream() override;

    const std::string& path() const { return path_; }

    bool CanRead() const override { return file_ && mode_ == FileMode::Open; }
    bool CanWrite() const override { return file_ && mode_ == FileMode::Create; }
    bool CanSeek() const override { return file_ != nullptr; }
    bool IsOpen() const override { return file_ != nullptr; }

    int64_t Length() const override;
    int64_t Position() const override;
    void Seek(int64_t position) override;
    size_t Read(std::span<uint8_t> buffer) override;
    void Write(std::span<const uint8_t> bytes) override;
    void Flush() override;
    void Close() override;

private:
    FileStream(std::string path, FileMode mode, std::FILE* file) : path_(std::move(path)), mode_(mode), file_(file) {}
    void CheckOpen() const;
    [[noreturn]] void Fail(const char* what, int error) const;

    std::string path_;
    FileMode mode_;
    std::FILE* file_;
};

// Whole-file helpers.
class File {
public:
    static bool Exists(const std::string& path);
    // Every byte of the file; a file longer than maxBytes (a device that never ends among
    // them) throws IOError instead of filling memory.
    static std::vector<uint8_t> ReadAllBytes(const std::string& path, int64_t maxBytes = int64_t{1} << 30);
    // Creates or empties the file and writes the bytes; throws IOError unless all of them
    // reached the file.
    static void WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
};

}  // namespace Tamsel::IO
