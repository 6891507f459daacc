// Reading a command's input: a file, or standard input for "-".
#pragma once

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace tamsel::tool {

// The whole file (or standard input for "-") into `out`; false when it cannot be read.
inline bool ReadInput(const std::string& path, std::string& out) {
    if (path == "-") {
        out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The one error line of a command group, and its exit code.
inline int ToolError(const std::string& group, const std::string& message) {
    std::cerr << "tamsel-tool " << group << ": " << message << "\n";
    return 1;
}

}  // namespace tamsel::tool
