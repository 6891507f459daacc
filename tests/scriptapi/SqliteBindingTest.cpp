// The SQLite store as the scripts use it, on a real file: open, the builders with bound
// values, the reader, the three list checks, a superseded reader, closing and reopening.
#include "tests/scriptapi/ScriptApiFixture.h"

namespace Tamsel::Testing {
namespace {

// Drives one database file through its whole life from scripts: open, create a table, insert,
// query, close and reopen. The helper is kept in the script global db, and the cases run in order
// on the same connection and table, so moving or removing one changes what the later ones find.
class SqliteBindingTest : public ScriptApiFixture {};

TEST_F(SqliteBindingTest, StoreAndReaderFromScripts) {
    Debug("S = Tamsel.SqliteDBHelper");
    // DBPathHeader goes in front of the file path to form the connection string. The last case
    // checks this with the first nine characters, which are exactly the header.
    ASSERT_EQ(Exec("db = S.New(S.DBPathHeader .. '" + (root_ / "app.db").string() + "')"), "");
    // The quote in O'Neil goes in and comes back unchanged, both as an inserted value and as a
    // search value. The global first is set in one case and read in the next, after a newer query
    // has closed it. Once the connection is closed, its state is 0 and the next query opens it
    // again; the count of 2 shows that the rows were kept and that the insert with three values
    // for two columns added none.
    ExpectAll({
        {"S.DBPathHeader", "URI=file:"},
        {"db:IsConnectionOpen()", "true"},
        {"db.connectionState == S.ConnectionState.Open", "true"},
        {"db:CreateTable('friends', {'id', 'name'}, {'INTEGER', 'TEXT'}) ~= nil", "true"},
        {"db:InsertInto('friends', {'1', \"O'Neil\"}) ~= nil", "true"},
        {"db:InsertIntoSpecific('friends', {'id', 'name'}, {'2', '小明'}) ~= nil", "true"},
        {"db:InsertIntoSpecific('friends', {'id', 'name'}, {'3', 'x', 'y'})", "error: columns.Length != values.Length"},
        {"db:CreateTable('t', {'a', 'b'}, {'TEXT'})", "error: columns.Length != colType.Length"},
        {"db:SelectWhere('friends', {'name'}, {'id'}, {'='}, {})",
         "error: col.Length != operation.Length != values.Length"},
        {"(function() local r = db:SelectWhere('friends', {'name'}, {'name'}, {'='}, {\"O'Neil\"}) "
         "return tostring(r:Read()) .. ':' .. r:GetString(0) end)()",
         "true:O'Neil"},
        {"(function() local r = db:ExecuteQuery('SELECT id, name FROM friends ORDER BY id') "
         "local out = {} while r:Read() do out[#out + 1] = r:GetInt64(r:GetOrdinal('id')) .. '=' .. r:GetString(1) end "
         "return r.FieldCount .. ' ' .. r:GetName(1) .. ' ' .. table.concat(out, ',') end)()",
         "2 name 1=O'Neil,2=小明"},
        {"(function() first = db:ReadFullTable('friends') db:ExecuteQuery('SELECT 1') return first.IsValid end)()",
         "false"},
        {"first:Read()", "error: the reader is closed"},
        {"db:ExecuteQuery('SELEC nonsense')", "error: syntax error"},
        {"(function() db:CloseSqlConnection() return db.connectionState end)()", "0"},
        {"(function() local r = db:ExecuteQuery('SELECT COUNT(*) FROM friends') r:Read() return r:GetInt64(0) end)()",
         "2"},
        {"S.New():ExecuteQuery('SELECT 1')", "nil"},
        {"db.dbConnectionString:sub(1, 9)", "URI=file:"},
    });
}

}  // namespace
}  // namespace Tamsel::Testing
