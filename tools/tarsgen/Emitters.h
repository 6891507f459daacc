// tarsgen's emitters: the C++ text of the records and enumerations of one IDL file (a header
// and a source), and of the registry of every file.
#pragma once

#include <string>

#include "tools/tarsgen/Loader.h"

namespace tarsgen {

// Lines of generated C++ with their indentation, and fresh local variable names.
class Code {
public:
    std::string text;
    int id = 0;
    std::string Var(const char* base) { return base + std::to_string(id++); }
    void Line(int indent, const std::string& s) {
        text.append(static_cast<size_t>(indent) * 4, ' ');
        text += s;
        text += '\n';
    }
};

// The first line of every generated file of an IDL file.
std::string Notice(const IdlFile& f, const std::string& prefix);
// The include path of the header generated from an IDL file.
std::string HeaderPath(const std::string& prefix, const std::string& rel);

std::string GenerateHeader(const IdlFile& f, const std::string& prefix);
std::string GenerateSource(const IdlFile& f, const std::string& prefix);
std::string GenerateRegistryHeader(const std::string& prefix);
std::string GenerateRegistrySource(const Loader& loader, const std::string& prefix);

}  // namespace tarsgen
