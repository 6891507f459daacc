// The row reader: one live reader per store object (a superseded reader refuses every use),
// SQL text of several statements run whole, and the reader's typed reads.
#include <gtest/gtest.h>

#include "tests/store/StoreFixture.h"

namespace {

using Tamsel::SqliteDataReader;
using Tamsel::SqliteDBHelper;
using Tamsel::SqliteException;

class ReaderTest : public Tamsel::Testing::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        db = std::make_unique<SqliteDBHelper>(Connection("app.db"));
        db->ExecuteQuery("CREATE TABLE t (id INTEGER, name TEXT); INSERT INTO t VALUES (1, 'one'), (2, 'two')");
    }
    // Every use of a reader that must refuse, by what it calls.
    static void ExpectRefused(SqliteDataReader& reader) {
        EXPECT_FALSE(reader.IsValid());
        EXPECT_THROW(reader.Read(), SqliteException);
        EXPECT_THROW(reader.HasRows(), SqliteException);
        EXPECT_THROW(reader.FieldCount(), SqliteException);
        EXPECT_THROW(reader.GetOrdinal("name"), SqliteException);
        EXPECT_THROW(reader.GetString(0), SqliteException);
        EXPECT_THROW(reader.GetInt64(0), SqliteException);
    }
    std::unique_ptr<SqliteDBHelper> db;
};

TEST_F(ReaderTest, LaterQuerySupersedesTheReader) {
    auto first = db->ExecuteQuery("SELECT name FROM t ORDER BY id");
    ASSERT_TRUE(first->Read());
    EXPECT_EQ(first->GetString(0), "one");
    auto second = db->ReadFullTable("t");  // a builder supersedes it too
    ExpectRefused(*first);
    EXPECT_EQ(db->reader(), second);
    ASSERT_TRUE(second->Read());

    // A query that SQLite refuses leaves no reader and no valid old one.
    EXPECT_THROW(db->ExecuteQuery("SELEC name FROM t"), SqliteException);
    ExpectRefused(*second);
    EXPECT_EQ(db->reader(), nullptr);
    EXPECT_NE(db->dbCommand(), nullptr);

    // Closing the connection ends the current reader and command.
    auto third = db->ExecuteQuery("SELECT name FROM t");
    auto command = db->dbCommand();
    db->CloseSqlConnection();
    ExpectRefused(*third);
    EXPECT_TRUE(command->IsDisposed());
    EXPECT_EQ(db->reader(), nullptr);
    EXPECT_EQ(db->dbCommand(), nullptr);

    // Readers of two store objects do not touch each other.
    SqliteDBHelper other(Connection("app.db"));
    auto mine = db->ExecuteQuery("SELECT name FROM t");
    other.ExecuteQuery("SELECT 1");
    EXPECT_TRUE(mine->IsValid());
}

TEST_F(ReaderTest, EveryStatementOfTheTextRuns) {
    // The reader holds the first result; the statements after it ran as well.
    auto rows = db->ExecuteQuery(
        "INSERT INTO t VALUES (3, 'three');\n"
        "SELECT name FROM t WHERE id >= 2 ORDER BY id;\n"
        "SELECT 'later result';\n"
        "INSERT INTO t VALUES (4, 'four');  -- after the results\n");
    ASSERT_EQ(rows->FieldCount(), 1);
    ASSERT_TRUE(rows->Read());
    EXPECT_EQ(rows->GetString(0), "two");
    ASSERT_TRUE(rows->Read());
    EXPECT_EQ(rows->GetString(0), "three");  // the insert before it ran first
    EXPECT_FALSE(rows->Read());
    EXPECT_EQ(CountRows("app.db", "t"), 4);

    // A failing statement stops the run: what came before it stays done, the rest never runs.
    EXPECT_THROW(db->ExecuteQuery("INSERT INTO t VALUES (5, 'five'); INSERT INTO nowhere VALUES (1); "
                                  "INSERT INTO t VALUES (6, 'six')"),
                 SqliteException);
    EXPECT_EQ(CountRows("app.db", "t"), 5);

    // A text of statements without results gives a reader without columns or rows.
    auto none = db->ExecuteQuery("DELETE FROM t WHERE id > 4; -- comment only\n;;");
    EXPECT_EQ(none->FieldCount(), 0);
    EXPECT_FALSE(none->HasRows());
    EXPECT_FALSE(none->Read());
    EXPECT_EQ(CountRows("app.db", "t"), 4);
}

TEST_F(ReaderTest, TypedReadsOfTheCurrentRow) {
    auto r =
        db->ExecuteQuery("SELECT 42 AS n, 'x' AS s, NULL AS z, 2.5 AS f, '-7' AS digits, x'6869' AS b, '12a' AS bad");
    EXPECT_TRUE(r->HasRows());
    EXPECT_THROW(r->GetString(0), SqliteException);  // no current row before Read
    ASSERT_TRUE(r->Read());
    EXPECT_EQ(r->GetInt64(0), 42);
    EXPECT_EQ(r->GetString(0), "42");
    EXPECT_EQ(r->GetString(r->GetOrdinal("s")), "x");
    EXPECT_EQ(r->GetOrdinal("S"), 1);  // ignoring case when no exact match
    EXPECT_TRUE(r->IsDBNull(2));
    EXPECT_THROW(r->GetString(2), SqliteException);
    EXPECT_THROW(r->GetInt64(2), SqliteException);
    EXPECT_EQ(r->GetString(3), "2.5");
    EXPECT_THROW(r->GetInt64(3), SqliteException);
    EXPECT_EQ(r->GetInt64(4), -7);
    EXPECT_EQ(r->GetString(5), "hi");
    EXPECT_THROW(r->GetInt64(6), SqliteException);
    EXPECT_THROW(r->GetOrdinal("missing"), SqliteException);
    EXPECT_THROW(r->GetString(7), SqliteException);
    EXPECT_THROW(r->GetString(-1), SqliteException);
    EXPECT_FALSE(r->Read());
    EXPECT_FALSE(r->Read());
    EXPECT_THROW(r->GetString(0), SqliteException);  // past the last row
}

}  // namespace
