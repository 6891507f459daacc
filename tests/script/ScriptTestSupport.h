// A fresh script state per test, and a helper that runs a chunk and reports its error.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/script/ScriptDomain.h"

namespace Tamsel::Script::Testing {

inline std::string RunChunk(ScriptDomain& domain, const std::string& code) {
    std::string error;
    return domain.LoadAssembly(code, "test", error) ? std::string() : error;
}

}  // namespace Tamsel::Script::Testing
