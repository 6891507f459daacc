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
#include "platform/tars/Hex.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/Registry.h"

namespace testutil {

// Hex of the examples; odd or foreign characters fail the test that uses them.
inline std::vector<uint8_t> Unhex(const std::string& text) {
    auto bytes = tamsel::tars::FromHex(text);
    if (!bytes) throw std::runtime_error("not hex: " + text);
    return *bytes;
}

inline std::string Hex(const std::vector<uint8_t>& bytes) { return tamsel::tars::ToHex(bytes); }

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
