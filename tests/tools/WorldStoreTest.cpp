// The world's store and control file in-process: the numbered migrations of the schema file,
// upgrading a database of an earlier schema, a failed migration, rolled-back transactions,
// transactions that see what another connection committed, and control documents that are
// refused with the key named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/native/PacketReader.hpp"
#include "tools/gameserver/world/Control.hpp"
#include "tools/gameserver/world/Store.hpp"
#include "tools/gameserver/world/World.hpp"

namespace {

namespace fs = std::filesystem;
using tools::world::parseMigrations;
using tools::world::parseSwitches;
using tools::world::Store;
using tools::world::StoreError;

// Gives each test a database path of its own. The tests open and close their Stores themselves,
// often several in turn on the same path, so nothing is kept here but the path.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the static
        // counter keeps the tests of one process apart.
        static std::atomic<int> n{0};
        file = fs::temp_directory_path() /
               ("kz_store_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        // A process id can come round again, so an old file of that name may exist. Removing a
        // missing file only returns false.
        fs::remove(file);
    }
    void TearDown() override {
        // SQLite keeps its write-ahead log and shared memory next to the database under these
        // suffixes. The empty suffix is the database itself. This also runs after a failed ASSERT,
        // since gtest still calls TearDown then.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
    fs::path file;
};

const char* const kOne =
    "-- migration 1: notes\nCREATE TABLE note (id INTEGER PRIMARY KEY, text TEXT NOT NULL);\n";
// Starts with kOne unchanged, so a database made from kOne differs from this schema by migration 2
// alone.
const std::string kTwo =
    std::string(kOne) + "-- migration 2: a tag per note\nALTER TABLE note ADD COLUMN tag TEXT;\n";

TEST(SchemaMigrations, AreNumberedFromOneWithoutAGap) {
    // Comments and blank lines may stand before migration 1; a statement there is refused, as a
    // case below shows.
    const auto good = parseMigrations("-- header comment\n\n" + kTwo);
    ASSERT_EQ(good.size(), 2u);
    EXPECT_EQ(good[0].number, 1);
    EXPECT_EQ(good[0].title, "notes");
    EXPECT_EQ(good[1].title, "a tag per note");
    EXPECT_NE(good[1].sql.find("ALTER TABLE"), std::string::npos);
    EXPECT_EQ(good[1].sql.find("CREATE TABLE"), std::string::npos)
        << "each migration holds only its own text";

    // error is a fragment looked for inside the exception's text, so the rest of the wording may
    // change freely.
    struct Case {
        const char* what;
        std::string schema;
        const char* error;
    };
    const Case bad[] = {
        {"a gap", std::string(kOne) + "-- migration 3: later\nSELECT 1;\n", "migration 2 expected, found 3"},
        {"starting at 2", "-- migration 2: x\nSELECT 1;\n", "migration 1 expected, found 2"},
        {"no colon", "-- migration 1 notes\nSELECT 1;\n", "schema line 1"},
        {"a statement before the first", "CREATE TABLE x (y);\n" + std::string(kOne),
         "before the first migration"},
        {"an empty migration", std::string(kOne) + "-- migration 2: nothing\n-- only a comment\n",
         "migration 2 holds no"},
    };
    for (const Case& c : bad) {
        try {
            parseMigrations(c.schema);
            // ADD_FAILURE records the failure and goes on, so one accepted schema does not hide
            // the results of the cases after it.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const StoreError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(SchemaMigrations, TheServersOwnSchemaParses) {
    const auto migrations = parseMigrations(tools::world::World::schemaText());
    ASSERT_FALSE(migrations.empty());
    // With numbers running 1, 2, 3 and so on, the last one equals the count. The ASSERT above must
    // come first, as back() on an empty vector is undefined.
    EXPECT_EQ(migrations.back().number, static_cast<int>(migrations.size()));
}

TEST_F(StoreFile, ANewerSchemaUpgradesTheDatabaseAndKeepsItsRows) {
    {
        // The inner scope closes this Store before the file is opened again with the longer
        // schema.
        Store store(file, kOne);
        EXPECT_EQ(store.version(), 1);
        store.exec("INSERT INTO note (text) VALUES (?)", "kept");
    }
    {
        Store store(file, kTwo);
        EXPECT_EQ(store.version(), 2);
        auto st = store.prepare("SELECT text, tag FROM note");
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.text(0), "kept");
        // The row was inserted before the tag column existed, so a NULL tag beside the old text
        // shows that the table was altered in place and not built anew.
        EXPECT_TRUE(st.isNull(1));
    }
    // Opening again applies nothing twice (an ALTER TABLE run twice would fail).
    EXPECT_EQ(Store(file, kTwo).version(), 2);
    // A schema older than the database is refused rather than trusted.
    EXPECT_THROW(Store(file, kOne), StoreError);
}

TEST_F(StoreFile, AFailedMigrationLeavesTheDatabaseAtTheLastGoodOne) {
    { Store first(file, kOne); }
    // The first statement of migration 2 is valid and the second is not, so the failure comes when
    // part of the migration has already run.
    const std::string broken =
        std::string(kOne) + "-- migration 2: half good\nCREATE TABLE tag (name TEXT);\nTHIS IS NOT SQL;\n";
    try {
        Store store(file, broken);
        ADD_FAILURE() << "a broken migration was applied";
    } catch (const StoreError& e) {
        // The message has to carry both the number and the title of the migration that failed.
        EXPECT_NE(std::string(e.what()).find("migration 2 (half good)"), std::string::npos) << e.what();
    }
    // Opening with kOne is itself a check: had version 2 been recorded, this schema would be older
    // than the database and the constructor would throw.
    Store store(file, kOne);
    EXPECT_EQ(store.version(), 1);
    // The query yields a row only if the table exists; number() without a row gives an empty
    // optional.
    EXPECT_FALSE(store.number("SELECT 1 FROM sqlite_master WHERE name = 'tag'").has_value())
        << "the good half of the failed migration was undone";
}

TEST_F(StoreFile, ARolledBackTransactionLeavesNoRow) {
    Store store(file, kOne);
    store.begin();
    store.exec("INSERT INTO note (text) VALUES (?)", "undone");
    store.rollback();
    store.begin();
    store.exec("INSERT INTO note (text) VALUES (?)", "done");
    store.commit();
    // One row in all and one named 'done' together rule out the undone row; either count alone
    // would not.
    EXPECT_EQ(store.number("SELECT COUNT(*) FROM note"), 1);
    EXPECT_EQ(store.number("SELECT COUNT(*) FROM note WHERE text = 'done'"), 1);
    EXPECT_THROW(store.commit(), StoreError) << "no transaction is open";
}

TEST_F(StoreFile, ATransactionSeesWhatAnotherConnectionCommittedAfterTheLastOne) {
    Store server(file, kOne);
    server.begin();
    server.exec("INSERT INTO note (id, text) VALUES (1, 'a'), (2, 'b')");
    server.commit();
    // A read that stops at its first row leaves its statement active.
    for (int round = 0; round < 2; ++round) {
        server.begin();
        // st lives to the end of the round, so it is still there, stopped at the first of two
        // rows, when the server begins again below.
        auto st = server.prepare("SELECT text FROM note ORDER BY id");
        ASSERT_TRUE(st.step());
        // Round 0 ends the transaction by commit and round 1 by rollback, as both have to let go
        // of the unfinished read.
        if (round == 0) {
            server.commit();
        } else {
            server.rollback();
        }
        {
            // The server has no transaction open at this point, so the second connection can take
            // SQLite's single write lock.
            Store other(file, kOne);
            other.begin();
            other.exec("UPDATE note SET text = ? WHERE id = 1", "changed" + std::to_string(round));
            other.commit();
        }
        server.begin();  // writes at once, on what the other connection left
        // "changed0" and "changed1" are both eight characters long, while the text first stored,
        // 'a', has one.
        EXPECT_EQ(server.number("SELECT length(text) FROM note WHERE id = 1"), 8);
        server.exec("UPDATE note SET text = 'x' WHERE id = 2");
        server.commit();
    }
}

// The requests of a round are steps of one transaction: an undone step takes back its own
// writes only, a step that runs no statement opens nothing, and the round's commit keeps the
// rest; a ticket asked for after it is synced.
TEST_F(StoreFile, AnUndoneStepTakesBackOnlyItsOwnWrites) {
    Store store(file, kOne);
    store.beginStep();
    store.keepStep();
    EXPECT_FALSE(store.inTransaction()) << "a step without a statement opens no transaction";
    // The undone step lies between two kept ones: undoing it must spare the row before it and
    // leave the transaction usable for the row after it.
    const std::vector<std::pair<const char*, bool>> steps{
        {"kept", true}, {"undone", false}, {"kept too", true}};
    for (const auto& [text, keep] : steps) {
        store.beginStep();
        store.exec("INSERT INTO note (text) VALUES (?)", text);
        keep ? store.keepStep() : store.undoStep();
        // Holds after the undone step too, since undoing a step does not end the transaction that
        // the first insert opened.
        EXPECT_TRUE(store.inTransaction()) << text;
    }
    store.commit();
    EXPECT_EQ(store.number("SELECT COUNT(*) FROM note"), 2);
    EXPECT_EQ(store.number("SELECT COUNT(*) FROM note WHERE text = 'undone'"), 0);
    // The ticket is taken after the commit, so the wait covers the rows just written. The state is
    // checked only once the wait has returned.
    EXPECT_TRUE(store.waitSynced(store.ticket()));
    EXPECT_EQ(store.syncState(store.ticket()), tools::world::WalSync::State::Synced);
    {
        // store is still open here, so the two rows are visible because of the commit and not
        // because the first connection was closed.
        Store other(file, kOne);  // what a restarted server reads
        EXPECT_EQ(other.number("SELECT COUNT(*) FROM note"), 2);
    }
}

TEST(ControlDocument, NamesTheKeyItRefuses) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // The fragments are mostly paths to the refused value, with list positions counted from 0: the
    // ubyte 300, above the limit of 255, is reported as now[0].fields[0].
    const Case bad[] = {
        {"[1]", "an object"},
        {"{\"queue\": {\"ahead\": -1}}", "queue.ahead"},
        {"{\"queue\": {\"speed\": 1}}", "queue.speed"},
        {"{\"rules\": [{\"answer\": []}]}", "rules[0]: a rule names its request"},
        {"{\"rules\": [{\"request\": \"PT_NOPE\"}]}", "no packet type is named PT_NOPE"},
        {"{\"rules\": [{\"request\": \"PT_PING\", \"times\": 0}]}", "rules[0].times"},
        {"{\"now\": [{\"type\": \"SPT_HINT_TEXT\", \"fields\": [[\"ubyte\", 300]]}]}", "now[0].fields[0]"},
        {"{\"now\": [{\"type\": \"SPT_HINT_TEXT\", \"fields\": [[\"float\", 1]]}]}",
         "no field kind is named float"},
        {"{\"module_switches\": [1]}", "module_switches"},
        {"{\"lag\": 5}", "lag: not a switch"},
        {"{", "not valid JSON"},
    };
    for (const Case& c : bad) {
        const auto parsed = parseSwitches(c.doc);
        // Refusals come back in the result here, with switches empty and error filled, where
        // parseMigrations throws.
        EXPECT_FALSE(parsed.switches) << c.doc;
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.doc << ": " << parsed.error;
    }
    // The line break inside the raw string falls between two JSON tokens, where whitespace has no
    // meaning.
    const auto good = parseSwitches(
        R"({"server_name": "测试", "rules": [{"request": "PT_PING", "answer": [{"type": "SPT_HINT_TEXT",
            "fields": [["string", "x"], ["int", -1]]}], "times": 2}]})");
    // Has to be an ASSERT, because the lines below dereference switches.
    ASSERT_TRUE(good.switches) << good.error;
    EXPECT_EQ(good.switches->serverName, "测试");
    ASSERT_EQ(good.switches->rules.size(), 1u);
    const auto& answer = *good.switches->rules[0].answer;
    ASSERT_EQ(answer.size(), 1u);
    auto packet = answer[0];
    korin::PacketReader in(packet);
    // The reads must follow the order of the document's fields, the string first and then the int.
    EXPECT_EQ(in.readString(), "x");
    EXPECT_EQ(in.readInt(), -1);
    // The count starts at the document's "times" value, as no request has used the rule yet.
    EXPECT_EQ(*good.switches->rules[0].timesLeft, 2);
}

}  // namespace
