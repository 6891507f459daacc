// The SQLite store for the scripts: Tamsel.SqliteDBHelper.New([connectionString]) with its
// operations and statement builders (lists of texts as Lua sequences), and the row reader.
// Errors of SQLite and of the builders' list checks are raised as Lua errors with their text.
//
//   local db = Tamsel.SqliteDBHelper.New(Tamsel.SqliteDBHelper.DBPathHeader .. folder .. "/app.db")
//   local rows = db:ExecuteQuery("SELECT name FROM friends")
//   while rows and rows:Read() do print(rows:GetString(0)) end
#include "shell/scriptapi/ScriptApiBindings.h"
#include "shell/scriptapi/ScriptApiSupport.h"
#include "shell/store/SqliteDBHelper.h"

namespace Tamsel::ScriptApi {

void BindSqliteStore(lua_State* L, ScriptHolds&) {
    using Db = SqliteDBHelper;
    using Reader = SqliteDataReader;
    Script::ClassBuilder<Db>(L, "Tamsel.SqliteDBHelper")
        .Static("New",
                [](std::optional<std::string> connectionString) {
                    return connectionString ? std::make_shared<Db>(*connectionString) : std::make_shared<Db>();
                })
        .StaticGetter("DBPathHeader", [] { return Db::DBPathHeader; })
        .Getter("dbConnectionString", &Db::dbConnectionString)
        .Getter("connectionState", [](Db& db) { return static_cast<int>(db.connectionState()); })
        .Getter("reader", &Db::reader)
        .Method("OpenDB", &Db::OpenDB)
        .Method("IsConnectionOpen", &Db::IsConnectionOpen)
        .Method("MakeConnectionOpen", &Db::MakeConnectionOpen)
        .Method("ExecuteQuery", &Db::ExecuteQuery)
        .Method("CloseSqlConnection", &Db::CloseSqlConnection)
        .Method("ReadFullTable", &Db::ReadFullTable)
        .Method("DeleteTable", &Db::DeleteTable)
        .Method("DeleteContents", &Db::DeleteContents)
        .Method("CreateTable", &Db::CreateTable)
        .Method("InsertInto", &Db::InsertInto)
        .Method("InsertIntoSpecific", &Db::InsertIntoSpecific)
        .Method("UpdateInto", &Db::UpdateInto)
        .Method("DeleteOR", &Db::DeleteOR)
        .Method("DeleteAND", &Db::DeleteAND)
        .Method("SelectWhere", &Db::SelectWhere);
    SetEnumTable(L, "Tamsel.SqliteDBHelper.ConnectionState",
                 {{"Closed", static_cast<int>(ConnectionState::Closed)},
                  {"Open", static_cast<int>(ConnectionState::Open)},
                  {"Connecting", static_cast<int>(ConnectionState::Connecting)},
                  {"Executing", static_cast<int>(ConnectionState::Executing)},
                  {"Fetching", static_cast<int>(ConnectionState::Fetching)},
                  {"Broken", static_cast<int>(ConnectionState::Broken)}});

    Script::ClassBuilder<Reader>(L, "Tamsel.SqliteDataReader")
        .Getter("IsValid", &Reader::IsValid)
        .Getter("HasRows", &Reader::HasRows)
        .Getter("FieldCount", &Reader::FieldCount)
        .Method("Read", &Reader::Read)
        .Method("GetName", &Reader::GetName)
        .Method("GetOrdinal", &Reader::GetOrdinal)
        .Method("GetString", &Reader::GetString)
        .Method("GetInt64", &Reader::GetInt64)
        .Method("IsDBNull", &Reader::IsDBNull);
}

}  // namespace Tamsel::ScriptApi
