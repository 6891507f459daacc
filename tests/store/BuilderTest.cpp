// The statement builders on a real database file: values travel bound (quotes and multi-byte
// text are stored and matched as written), and lists that do not fit are refused before
// anything runs.
#include <gtest/gtest.h>

#include <functional>

#include "tests/store/StoreFixture.h"

namespace {

using Tamsel::SqliteDBHelper;
using Tamsel::SqliteException;

// Each test starts from an empty scratch folder holding a fresh app.db with one people table, so
// row numbers and counts in a test depend only on its own statements.
class BuilderTest : public Tamsel::Testing::StoreFixture {
protected:
    void SetUp() override {
        // This must come first: it makes the folder the database file is created in, and installs
        // the console sink that catches the CREATE TABLE line checked later.
        StoreFixture::SetUp();
        db = std::make_unique<SqliteDBHelper>(Connection("app.db"));
        db->CreateTable("people", {"id", "name", "email"}, {"INTEGER", "TEXT", "TEXT"});
    }
    // Every row as "id|name|email", in id order.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        // This query supersedes the store's current reader, so a reader held from before a call to
        // Rows() can no longer be used after it.
        auto r = db->ExecuteQuery("SELECT id, name, email FROM people ORDER BY id");
        // GetString throws on NULL, so NULL is turned into empty text here. A row without an email
        // therefore ends in "|", and NULL and "" look the same in the result.
        auto text = [&](int i) { return r->IsDBNull(i) ? std::string() : r->GetString(i); };
        while (r && r->Read()) rows.push_back(text(0) + "|" + text(1) + "|" + text(2));
        return rows;
    }
    std::unique_ptr<SqliteDBHelper> db;
};

// Pasted into SQL text, the quote would end the literal early. The value comes back whole only if
// it was never part of the statement.
const std::string kQuoted = "O'Brien'); DROP TABLE people; --";
// Mixes characters of two, three and four UTF-8 bytes.
const std::string kWide = "名字 Ünïcødé 😀";

TEST_F(BuilderTest, ValuesAreBoundAndMatchedAsWritten) {
    db->InsertInto("people", {"1", kQuoted, "a@example.com"});
    // Columns and values pair by position, not by table order: name gets kWide and id gets 2. The
    // unnamed email stays NULL.
    db->InsertIntoSpecific("people", {"name", "id"}, {kWide, "2"});
    db->InsertIntoSpecific("people", {"id", "name", "email"}, {"3", "plain", "'"});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|" + kQuoted + "|a@example.com", "2|" + kWide + "|", "3|plain|'"}));

    // Matched as written, by each builder that takes values.
    auto found = db->SelectWhere("people", {"id", "email"}, {"name"}, {"="}, {kQuoted});
    ASSERT_TRUE(found->Read());
    EXPECT_EQ(found->GetInt64(found->GetOrdinal("id")), 1);
    EXPECT_FALSE(found->Read());
    // The conditions are joined with AND: id > 1 leaves rows 2 and 3, and name <> "plain" leaves
    // only row 2. Joined with OR, all three rows would match.
    found = db->SelectWhere("people", {"name"}, {"id", "name"}, {">", "<>"}, {"1", "plain"});
    ASSERT_TRUE(found->Read());
    EXPECT_EQ(found->GetString(0), kWide);
    EXPECT_FALSE(found->Read());

    db->UpdateInto("people", {"email", "name"}, {"wide@example.com"}, "name", kWide);  // extra column ignored
    // The name is both the column set and the column matched. Row 1 now ends in "!", which is why
    // the last delete has to look for kQuoted + "!".
    db->UpdateInto("people", {"name"}, {kQuoted + "!"}, "name", kQuoted);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|" + kQuoted + "!|a@example.com", "2|" + kWide + "|wide@example.com",
                                                "3|plain|'"}));

    db->DeleteAND("people", {"id", "email"}, {"3", "not this"});  // both must hold: nothing deleted
    EXPECT_EQ(Rows().size(), 3u);
    // Either condition is enough: row 3 goes by its id and row 2 by its new email, so row 1 is
    // left.
    db->DeleteOR("people", {"id", "email"}, {"3", "wide@example.com"});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|" + kQuoted + "!|a@example.com"}));
    db->DeleteAND("people", {"id", "name"}, {"1", kQuoted + "!"});
    EXPECT_TRUE(Rows().empty());
    // The log shows placeholders instead of the values. The console text is not cleared in this
    // test, so lines from earlier steps can still be found here.
    EXPECT_TRUE(Has(console_, "log: DELETE FROM people WHERE id = ? OR email = ?\n")) << console_;
    EXPECT_TRUE(Has(console_, "log: DELETE FROM people WHERE id = ? AND email = ?\n")) << console_;
}

TEST_F(BuilderTest, TablesAreCreatedOnceReadClearedAndDropped) {
    EXPECT_TRUE(Has(console_, "log: CREATE TABLE IF NOT EXISTS people (id INTEGER, name TEXT, email TEXT)\n"))
        << console_;
    db->InsertInto("people", {"1", "kept", "k@example.com"});
    // An existing table: no error, and it stays as it was (other columns are not taken).
    EXPECT_NO_THROW(db->CreateTable("people", {"other"}, {"BLOB"}));
    auto all = db->ReadFullTable("people");
    // Three columns instead of the single "other" show that the second CreateTable left the table
    // alone.
    ASSERT_EQ(all->FieldCount(), 3);
    EXPECT_EQ(all->GetName(2), "email");
    ASSERT_TRUE(all->Read());
    EXPECT_EQ(all->GetString(1), "kept");

    // Clearing removes the rows but keeps the table, so reading it still works. After DeleteTable
    // the same read throws, and so does a second drop, unlike a repeated create.
    db->DeleteContents("people");
    EXPECT_FALSE(db->ReadFullTable("people")->HasRows());
    db->DeleteTable("people");
    EXPECT_THROW(db->ReadFullTable("people"), SqliteException);
    EXPECT_THROW(db->DeleteTable("people"), SqliteException);
}

TEST_F(BuilderTest, ListsThatDoNotFitAreRefusedBeforeAnythingRuns) {
    db->InsertInto("people", {"1", "one", "1@example.com"});
    using Texts = SqliteDBHelper::Texts;
    // The call is wrapped in a function so that it runs inside the loop's try block, not while the
    // list is being built. The message is the exact text expected from what().
    struct Case {
        const char* what;
        std::function<void()> build;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"create: fewer types",
         [&] {
             db->CreateTable("t2", {"a", "b"}, {"TEXT"});
         },
         "columns.Length != colType.Length"},
        {"create: no columns", [&] { db->CreateTable("t2", {}, {}); }, "columns.Length == 0"},
        {"insert: no values", [&] { db->InsertInto("people", {}); }, "values.Length == 0"},
        {"specific: 2 columns, 3 values",
         [&] {
             db->InsertIntoSpecific("people", {"id", "name"}, {"2", "two", "x"});
         },
         "columns.Length != values.Length"},
        {"specific: none", [&] { db->InsertIntoSpecific("people", {}, {}); }, "values.Length == 0"},
        {"update: fewer columns",
         [&] {
             // Only this direction is refused. More columns than values is accepted, and the
             // surplus columns are ignored.
             db->UpdateInto("people", {"name"}, {"x", "y"}, "id", "1");
         },
         "columns.Length < values.Length"},
        {"update: no values", [&] { db->UpdateInto("people", {"name"}, {}, "id", "1"); }, "values.Length == 0"},
        {"or: fewer columns", [&] { db->DeleteOR("people", {}, {"1"}); }, "columns.Length < values.Length"},
        {"and: no values", [&] { db->DeleteAND("people", {"id"}, Texts{}); }, "values.Length == 0"},
        {"select: fewer operators",
         [&] {
             db->SelectWhere("people", {"name"}, {"id", "name"}, {"="}, {"1", "one"});
         },
         "col.Length != operation.Length != values.Length"},
        {"select: fewer values", [&] { db->SelectWhere("people", {"name"}, {"id"}, {"="}, {}); },
         "col.Length != operation.Length != values.Length"},
        {"select: no items", [&] { db->SelectWhere("people", {}, {"id"}, {"="}, {"1"}); }, "items.Length == 0"},
        {"select: no conditions", [&] { db->SelectWhere("people", {"name"}, {}, {}, {}); }, "col.Length == 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh reader serves as a probe for each case: a statement run by the builder would
        // supersede it and replace db->reader().
        auto before = db->ExecuteQuery("SELECT COUNT(*) FROM people");
        try {
            c.build();
            // This failure does not end the test, so the checks below and the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const SqliteException& error) {
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(error.what(), c.message);
        }
        // Nothing ran: the last query's reader is still the current one, and the data is as it was.
        EXPECT_TRUE(before->IsValid());
        EXPECT_EQ(db->reader(), before);
        ASSERT_TRUE(before->Read());
        EXPECT_EQ(before->GetInt64(0), 1);
    }
    // The row count of people cannot show a stray CREATE TABLE, so the schema is asked whether the
    // refused "create" cases left a t2 behind.
    auto tables = db->ExecuteQuery("SELECT COUNT(*) FROM sqlite_master WHERE name = 't2'");
    ASSERT_TRUE(tables->Read());
    EXPECT_EQ(tables->GetInt64(0), 0);
}

}  // namespace
