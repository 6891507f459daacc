// tamsel-tool store: runs SQL text from standard input on a store database through
// SqliteDBHelper, as the scripts do, and prints the reader's rows as JSON.
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/tars/Json.h"
#include "shell/store/SqliteDBHelper.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace {

constexpr const char* kUsage =
    "store query CONNECTION   run the SQL on stdin (CONNECTION: \"URI=file:\" + path), rows as JSON";

// {"columns":[...],"rows":[[...],...]}: each value as its text, NULL as null.
std::string RowsJson(Tamsel::SqliteDataReader& reader) {
    std::string out;
    tamsel::tars::JsonWriter w(out);
    w.BeginObject();
    w.Key("columns");
    w.BeginArray();
    for (int i = 0; i < reader.FieldCount(); ++i) w.String(reader.GetName(i));
    w.EndArray();
    w.Key("rows");
    w.BeginArray();
    while (reader.Read()) {
        w.BeginArray();
        for (int i = 0; i < reader.FieldCount(); ++i) {
            if (reader.IsDBNull(i)) {
                w.Null();
            } else {
                w.String(reader.GetString(i));
            }
        }
        w.EndArray();
    }
    w.EndArray();
    w.EndObject();
    return out;
}

int RunStore(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "query") {
        std::cerr << "usage: tamsel-tool " << kUsage << "\n";
        return 2;
    }
    const std::string sql(std::istreambuf_iterator<char>(std::cin), {});
    // The store's console lines would mix with the result; a failure is told once below.
    std::string opening;
    const auto previous = Tamsel::Engine::Console::SetSink([&](Tamsel::Engine::LogType type, const std::string& text) {
        if (type == Tamsel::Engine::LogType::Error) opening = text;
    });
    int status = 0;
    try {
        Tamsel::SqliteDBHelper db(args[1]);
        auto reader = db.ExecuteQuery(sql);
        if (!reader) throw Tamsel::SqliteException(opening);
        std::cout << RowsJson(*reader) << "\n";
    } catch (const Tamsel::SqliteException& error) {
        std::cerr << "tamsel-tool store: " << error.what() << "\n";
        status = 1;
    }
    Tamsel::Engine::Console::SetSink(previous);
    return status;
}

const tamsel::tool::ToolCommand kStore{"store", kUsage, RunStore};

}  // namespace
