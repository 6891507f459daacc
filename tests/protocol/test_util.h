// Small helpers shared by the protocol tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "platform/tars/Errors.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/Registry.h"

namespace testutil {

inline std::vector<uint8_t> Unhex(const std::string& text) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9') {
            v = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            v = c - 'A' + 10;
        } else {
            continue;
        }
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0) throw std::runtime_error("odd hex: " + text);
    return out;
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

inline std::string ToBytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

inline std::shared_ptr<tamsel::TarsStruct> New(const std::string& name) {
    auto r = tamsel::protocol::CreateRecord(name);
    if (!r) throw std::runtime_error("no record " + name);
    return r;
}

// A record of this name filled from JSON text.
inline std::shared_ptr<tamsel::TarsStruct> FromJson(const std::string& name, const std::string& json) {
    auto r = New(name);
    tamsel::tars::FromJson(json, *r);
    return r;
}

// The exit code and standard output of a shell command.
struct Result {
    int code;
    std::string out;
};

inline Result RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    Result r{-1, ""};
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testutil
