// tarsgen: the record generator. Reads Tars IDL files (protocol/<domain>/*.tars) and writes,
// per IDL file, one C++ header and source pair of records and enumerations on top of the
// codec in platform/tars; in registry mode, the registry of every record of every file.
//
//   tarsgen --root DIR --out DIR [--prefix protocol] [--depfile FILE] FILE.tars
//   tarsgen --root DIR --out DIR [--prefix protocol] --registry FILE.tars...
//
// FILE.tars lies below --root; its outputs are OUT/PREFIX/<path below root>.h and .cpp, and
// the registry's OUT/PREFIX/Registry.h and .cpp. Files are only rewritten when they change.
//
// The IDL (a subset of the Tars language):
//   #include "shared/User.tars"          (relative to the including file, then to --root)
//   module tamsel {
//       // comment lines before a struct or enum are copied into the header
//       struct PageReq {
//           0 optional int offset;
//           1 optional int size = 20;      (starting values: bool and integer fields only)
//       };
//       enum ESortType { LATEST = 0, HOTEST = 11 };
//   };
// Types: bool, int (int32), long (int64), float, double, string, vector<T>, map<K, V> with
// K int, long or string, and record names. Tags run 0, 1, 2 ... in declaration order.
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tarsgen/Checker.h"
#include "tools/tarsgen/Emitters.h"
#include "tools/tarsgen/Loader.h"

using namespace tarsgen;

namespace {

void WriteIfChanged(const fs::path& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            if (ss.str() == content) return;
        }
    }
    fs::create_directories(path.parent_path());
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        if (!out) Die("cannot write " + tmp.string());
        out << content;
        if (!out) Die("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

int Usage() {
    std::cerr << "usage: tarsgen --root DIR --out DIR [--prefix P] [--depfile FILE] FILE.tars\n"
                 "       tarsgen --root DIR --out DIR [--prefix P] --registry FILE.tars...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root, out, depfile;
    std::string prefix = "protocol";
    bool registry = false;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) std::exit(Usage());
            return argv[++i];
        };
        if (a == "--root") {
            root = value();
        } else if (a == "--out") {
            out = value();
        } else if (a == "--prefix") {
            prefix = value();
        } else if (a == "--depfile") {
            depfile = value();
        } else if (a == "--registry") {
            registry = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            inputs.emplace_back(a);
        }
    }
    if (root.empty() || out.empty() || inputs.empty() || (!registry && inputs.size() != 1)) return Usage();

    Loader loader;
    loader.root = fs::weakly_canonical(fs::absolute(root));
    if (registry) {
        for (const fs::path& in : inputs) Check(loader, loader.Load(in));
        const fs::path dir = out / prefix;
        WriteIfChanged(dir / "Registry.h", GenerateRegistryHeader(prefix));
        WriteIfChanged(dir / "Registry.cpp", GenerateRegistrySource(loader, prefix));
        return 0;
    }

    const IdlFile& file = loader.Load(inputs[0]);
    Check(loader, file);
    const fs::path header = out / prefix / (file.rel + ".h");
    WriteIfChanged(header, GenerateHeader(file, prefix));
    WriteIfChanged(out / prefix / (file.rel + ".cpp"), GenerateSource(file, prefix));
    if (!depfile.empty()) {
        std::set<std::string> deps;
        loader.Closure(file.rel, deps);
        std::string text = fs::absolute(header).string() + ":";
        text += " " + file.path.string();
        for (const std::string& rel : deps) text += " " + loader.files.at(rel)->path.string();
        WriteIfChanged(depfile, text + "\n");
    }
    return 0;
}
