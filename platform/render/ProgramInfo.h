// The uniforms of a GL program, found once per program: the renderer's own ("u_...") by
// name and the properties ("_...") with their types.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace Tamsel::Render {

struct ProgramInfo {
    std::unordered_map<std::string, int> builtins;  // array uniforms under their bare name
    struct Property {
        std::string name;
        int location;
        unsigned type;
    };
    std::vector<Property> properties;

    static ProgramInfo& Of(unsigned program);
    // Called when the program is deleted, so that a later one with its id is looked at afresh.
    static void Forget(unsigned program);
    int Builtin(const char* name) const;
};

}  // namespace Tamsel::Render
