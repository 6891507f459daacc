// Opening, closing and reopening a store object's connection on a real database file, the
// state-change lines, a Broken connection reopened, and the connection string's form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/store/ConnectionString.h"
#include "tests/store/StoreFixture.h"

namespace {

using Tamsel::ConnectionState;
using Tamsel::ParseConnectionString;
using Tamsel::SqliteDBHelper;
using Tamsel::SqliteException;

class ConnectionTest : public Tamsel::Testing::StoreFixture {};

TEST_F(ConnectionTest, OpenCloseAndReopenOnTheNextQuery) {
    const std::string cs = Connection("app.db");
    SqliteDBHelper db(cs);
    EXPECT_TRUE(std::filesystem::exists(path("app.db")));  // made when missing
    EXPECT_TRUE(db.IsConnectionOpen());
    EXPECT_EQ(db.connectionState(), ConnectionState::Open);
    EXPECT_TRUE(Has(console_, "log: Prepare to connect db: " + cs + "\nlog: 数据库 " + cs +
                                  "，连接状态变动 Closed -> Open\n"
                                  "log: Connected to db\n"))
        << console_;
    EXPECT_TRUE(Has(host_, "3 UnityInfo 数据库 " + cs + "，连接状态变动 Closed -> Open\n")) << host_;
    db.ExecuteQuery("CREATE TABLE t (id INTEGER, name TEXT)");
    db.InsertInto("t", {"1", "one"});

    ClearLogs();
    db.CloseSqlConnection();
    EXPECT_EQ(db.dbConnection(), nullptr);
    EXPECT_EQ(db.dbConnectionString(), cs);  // kept for the next query
    EXPECT_FALSE(db.IsConnectionOpen());
    EXPECT_TRUE(Has(console_, "连接状态变动 Open -> Closed\nlog: Disconnected from db.\n")) << console_;
    EXPECT_EQ(db.connectionState(), ConnectionState::Closed);
    EXPECT_TRUE(Has(host_, "5 UnityInfo dbConnection is null! connectionStr: " + cs + "\n")) << host_;

    ClearLogs();
    auto rows = db.ExecuteQuery("SELECT name FROM t");
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->Read());
    EXPECT_EQ(rows->GetString(0), "one");
    EXPECT_TRUE(Has(console_, "连接状态变动 Closed -> Open\n")) << console_;
    EXPECT_TRUE(db.IsConnectionOpen());

    // A second close and a close of a store object never opened are harmless.
    db.CloseSqlConnection();
    db.CloseSqlConnection();
    SqliteDBHelper unopened;
    unopened.CloseSqlConnection();
}

TEST_F(ConnectionTest, StoreWithoutAConnectionStringAnswersNone) {
    SqliteDBHelper db;
    EXPECT_FALSE(db.IsConnectionOpen());
    EXPECT_FALSE(db.MakeConnectionOpen());
    EXPECT_EQ(db.ExecuteQuery("SELECT 1"), nullptr);
    EXPECT_EQ(db.ReadFullTable("t"), nullptr);
    EXPECT_EQ(db.connectionState(), ConnectionState::Closed);
    EXPECT_TRUE(Has(host_, "5 UnityInfo dbConnection is null! connectionStr: \n")) << host_;
}

TEST_F(ConnectionTest, FileThatCannotOpenIsLoggedThenRaisedByQueries) {
    const std::string cs = Connection("no-such-folder/app.db");
    SqliteDBHelper db(cs);
    EXPECT_TRUE(Has(host_, "5 UnityInfo 数据初始化异常，" + cs + ", Exception: cannot open database")) << host_;
    ASSERT_NE(db.dbConnection(), nullptr);  // the closed connection object stays
    EXPECT_EQ(db.connectionState(), ConnectionState::Closed);
    EXPECT_THROW(db.ExecuteQuery("SELECT 1"), SqliteException);  // opening it again fails to the caller

    // Without the connection object the query goes through OpenDB, which logs and answers none.
    db.CloseSqlConnection();
    ClearLogs();
    EXPECT_EQ(db.ExecuteQuery("SELECT 1"), nullptr);
    EXPECT_TRUE(Has(host_, "数据初始化异常，" + cs)) << host_;

    // Once the folder exists the same store object opens it.
    std::filesystem::create_directories(path("no-such-folder"));
    auto rows = db.ExecuteQuery("SELECT 1");
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->Read());
}

TEST_F(ConnectionTest, BrokenConnectionIsClosedThenReopened) {
    // A file that is no database opens (SQLite reads it lazily) and breaks the first query.
    std::ofstream(path("broken.db"), std::ios::binary) << std::string(4096, 'x');
    const std::string cs = Connection("broken.db");
    SqliteDBHelper db(cs);
    ASSERT_TRUE(db.IsConnectionOpen());
    ClearLogs();
    EXPECT_THROW(db.ExecuteQuery("SELECT * FROM sqlite_master"), SqliteException);
    EXPECT_EQ(db.connectionState(), ConnectionState::Broken);
    EXPECT_FALSE(db.IsConnectionOpen());
    EXPECT_TRUE(Has(console_, "连接状态变动 Open -> Broken\n")) << console_;

    // The file is replaced by a real database: the next query closes and reopens.
    std::filesystem::remove(path("broken.db"));
    { SqliteDBHelper(cs).ExecuteQuery("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('back')"); }
    ClearLogs();
    auto rows = db.ExecuteQuery("SELECT v FROM t");
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(rows->Read());
    EXPECT_EQ(rows->GetString(0), "back");
    EXPECT_TRUE(Has(console_, "连接状态变动 Broken -> Closed\nlog: 数据库 " + cs + "，连接状态变动 Closed -> Open\n"))
        << console_;
    EXPECT_EQ(db.connectionState(), ConnectionState::Open);
}

TEST_F(ConnectionTest, ConnectionStringIsTakenApartByTheModule) {
    struct Case {
        const char* text;
        bool ok;
        const char* pathOrError;
    };
    const Case cases[] = {
        {"URI=file:/data/app.db", true, "/data/app.db"},
        {"URI=file:relative/app.db", true, "relative/app.db"},
        {"URI=file:/data/app.db?mode=ro&cache=shared", true, "/data/app.db?mode=ro&cache=shared"},
        {"URI=file:file:app.db?mode=memory", true, "./file:app.db?mode=memory"},
        {"URI=file:FILE:app.db", true, "./FILE:app.db"},
        {"URI=file:/data/app.db;Version=3", false, "no options after the database path"},
        {"URI=file:/data/app.db;", false, "no options after the database path"},
        {"URI=file:", false, "names no database path"},
        {"Data Source=/data/app.db", false, "must begin with \"URI=file:\""},
        {"uri=file:/data/app.db", false, "must begin with \"URI=file:\""},
        {"", false, "must begin with \"URI=file:\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parts = ParseConnectionString(c.text);
        EXPECT_EQ(parts.ok, c.ok);
        EXPECT_TRUE(Has(c.ok ? parts.path : parts.error, c.pathOrError)) << parts.path << parts.error;
    }
    EXPECT_FALSE(ParseConnectionString(std::string("URI=file:a\0b", 12)).ok);
}

TEST_F(ConnectionTest, UriParametersNeverApplyAndOptionsAreRefused) {
    // A query part is part of the file name, not an option: read-only mode does not apply.
    SqliteDBHelper plain(Connection("app.db?mode=ro"));
    EXPECT_NO_THROW(plain.ExecuteQuery("CREATE TABLE t (v TEXT)"));
    EXPECT_TRUE(std::filesystem::exists(path("app.db?mode=ro")));

    // A name that begins with "file:" is a file in the current folder, never an in-memory URI.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    {
        SqliteDBHelper uri("URI=file:file:mem.db?mode=memory");
        EXPECT_NO_THROW(uri.ExecuteQuery("CREATE TABLE t (v TEXT)"));
    }
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(path("file:mem.db?mode=memory")));

    // Options after ";" are refused: logged by OpenDB, raised by each query, and no file made.
    const std::string withOptions = Connection("opts.db") + ";Version=3";
    SqliteDBHelper db(withOptions);
    EXPECT_TRUE(Has(host_, "数据初始化异常，" + withOptions + ", Exception: the connection string takes no options"))
        << host_;
    EXPECT_FALSE(db.IsConnectionOpen());
    try {
        db.ExecuteQuery("SELECT 1");
        ADD_FAILURE() << "no error";
    } catch (const SqliteException& error) {
        EXPECT_TRUE(Has(error.what(), "no options after the database path")) << error.what();
    }
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
        EXPECT_FALSE(Has(entry.path().filename().string(), "opts.db")) << entry.path();
    }
}

}  // namespace
