// Runs a command-line program with bytes on standard input and collects its exit code,
// standard output and standard error, for the tests of tamsel-tool's commands.
#pragma once

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Tamsel::Testing {

struct ToolRun {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `program arguments < input`; the arguments are shell words as written.
inline ToolRun RunTool(const std::string& program, const std::string& arguments, const std::string& input) {
    static int serial = 0;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tamsel-tool-run-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "in", std::ios::binary) << input;
    const std::string command = "'" + program + "' " + arguments + " < '" + (dir / "in").string() + "' > '" +
                                (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
    const int status = std::system(command.c_str());
    ToolRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadWholeFile(dir / "out");
    run.err = ReadWholeFile(dir / "err");
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace Tamsel::Testing
