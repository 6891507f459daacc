/*
 * Wraps one C FILE in the Stream interface and builds the whole-file helpers on it. The mode given
 * to Open decides for the stream's lifetime whether Read or Write is accepted, and a failed system
 * call becomes an IOError through Fail. Written bytes may wait in the C library's buffer until
 * Length, Flush or Close pushes them out, so a writer has to call Close to learn that they
 * arrived.
 */
#include "platform/io/FileStream.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/io/IOError.h"

namespace Tamsel::IO {

std::unique_ptr<FileStream> FileStream::Open(const std::string& path, FileMode mode) {
    std::FILE* file = std::fopen(path.c_str(), mode == FileMode::Open ? "rb" : "wb");
    if (!file) {
        throw IOError("cannot " + std::string(mode == FileMode::Open ? "open " : "create ") + path + ": " +
                      std::strerror(errno));
    }
    return std::unique_ptr<FileStream>(new FileStream(path, mode, file));
}

// A failure of fclose is dropped here, since a destructor must not throw. After Close the pointer
// is null and nothing is closed twice.
FileStream::~FileStream() {
    if (file_) std::fclose(file_);
}

void FileStream::CheckOpen() const {
    if (!file_) throw IOError("the file stream of " + path_ + " is closed");
}

// The error number comes in as an argument so that it is taken before building the message can
// change errno.
void FileStream::Fail(const char* what, int error) const {
    throw IOError(std::string("cannot ") + what + " " + path_ + ": " + std::strerror(error));
}

int64_t FileStream::Length() const {
    CheckOpen();
    // fstat does not see bytes still in the buffer: without this flush, 10 bytes just written to a
    // new file could measure as 0.
    if (std::fflush(file_) != 0) Fail("write", errno);
    struct stat info {};
    if (fstat(fileno(file_), &info) != 0) Fail("measure", errno);
    // A device or pipe has no length of its own; what has been written stands for it.
    if (!S_ISREG(info.st_mode)) return Position();
    return static_cast<int64_t>(info.st_size);
}

int64_t FileStream::Position() const {
    CheckOpen();
    const off_t at = ftello(file_);
    if (at < 0) Fail("read the position in", errno);
    return static_cast<int64_t>(at);
}

void FileStream::Seek(int64_t position) {
    CheckOpen();
    if (position < 0) throw IOError("cannot seek " + path_ + " to " + std::to_string(position));
    if (fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) Fail("seek in", errno);
}

size_t FileStream::Read(std::span<uint8_t> buffer) {
    CheckOpen();
    if (mode_ != FileMode::Open) throw IOError(path_ + " was opened for writing, not reading");
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), file_);
    // A short count means either the end of the file or an error, and only ferror tells them
    // apart.
    if (got < buffer.size() && std::ferror(file_)) Fail("read", errno);
    return got;
}

void FileStream::Write(std::span<const uint8_t> bytes) {
    CheckOpen();
    if (mode_ != FileMode::Create) throw IOError(path_ + " was opened for reading, not writing");
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail("write", errno);
}

void FileStream::Flush() {
    CheckOpen();
    if (std::fflush(file_) != 0) Fail("write", errno);
}

void FileStream::Close() {
    if (!file_) return;
    std::FILE* file = file_;
    // Cleared before anything can throw, so a failed Close still leaves the stream closed and the
    // destructor has nothing to release.
    file_ = nullptr;
    // fclose flushes what the C library still holds: a full disk shows here at the latest.
    const bool flushed = std::fflush(file) == 0;
    // Saved at once because fclose may overwrite errno. The file is closed even when the flush
    // failed, and the flush failure is the one reported.
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    if (!flushed) Fail("write", flushError);
    if (!closed) Fail("close", closeError);
}

bool File::Exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::vector<uint8_t> File::ReadAllBytes(const std::string& path, int64_t maxBytes) {
    auto file = FileStream::Open(path, FileMode::Open);
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> buffer(65536);
    for (;;) {
        const size_t got = file->Read(buffer);
        if (got == 0) break;
        // Checked before appending, so the result never grows past maxBytes; a file of exactly
        // maxBytes is accepted.
        if (static_cast<int64_t>(bytes.size() + got) > maxBytes) {
            throw IOError("cannot read " + path + ": it is longer than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    }
    file->Close();
    return bytes;
}

void File::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
    auto file = FileStream::Open(path, FileMode::Create);
    file->Write(bytes);
    file->Close();
}

}  // namespace Tamsel::IO
