// Demo of the scripts' local store: a database file in the scratch folder, a table made and
// filled through the statement builders (a value with a quote travels bound), read back,
// closed and reopened by the next query.
#include <cstdio>
#include <ostream>
#include <string>

#include "host/DemoStep.h"
#include "shell/store/SqliteDBHelper.h"

namespace {

using Tamsel::SqliteDBHelper;

const Tamsel::Host::DemoStep kStore{
    "store", 80, [](Tamsel::Host::DemoContext& ctx) {
        const std::string file = ctx.contentDir + "/demo-store.db";
        std::remove(file.c_str());
        SqliteDBHelper db(SqliteDBHelper::DBPathHeader + file);
        try {
            db.CreateTable("friends", {"id", "name"}, {"INTEGER", "TEXT"});
            db.InsertInto("friends", {"1", "O'Hara"});
            db.InsertIntoSpecific("friends", {"name", "id"}, {"小明", "2"});
            db.CloseSqlConnection();
            auto rows = db.SelectWhere("friends", {"id", "name"}, {"id"}, {">="}, {"1"});
            while (rows && rows->Read()) {
                ctx.out << "store: row " << rows->GetInt64(0) << " " << rows->GetString(1) << "\n";
            }
        } catch (const Tamsel::SqliteException& error) {
            ctx.out << "store: failed: " << error.what() << "\n";
        }
        db.CloseSqlConnection();
    }};

}  // namespace
