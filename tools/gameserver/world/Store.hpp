#pragma once
// The world's state in one SQLite database file under the data folder. The schema comes from
// one file of numbered migrations (schema.sql): "-- migration N: what it adds" starts
// migration N, and every statement up to the next such line belongs to it. The database
// remembers the last migration it applied (PRAGMA user_version); opening applies the newer
// ones in order, each in a transaction of its own, so a database of any earlier version is
// brought up to date and an applied migration never runs twice. Never edit a migration that
// has been applied somewhere: add the next one.
//
// Durability: a write-ahead log. A commit that returned is with the system (a killed server
// loses nothing it committed) and safe from corruption; it is on the disk once its ticket is
// synced (WalSync: the log is synced off the serving thread, each sync covering every commit
// before it), so a server tells a client of a commit only then. Group commit: the requests of
// one round of service run as steps of one transaction (beginStep .. keepStep or undoStep, each
// a savepoint, so a refused request undoes its own writes only), and the round commits once.
//
// Single-threaded: the world serves every link from one thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gameserver/world/WalSync.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace tools::world {

// A failure of the database or of the schema; the text names what failed.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Migration {
    int number = 0;
    std::string title;
    std::string sql;
};

// The migrations of a schema text in file order. Numbers must run 1, 2, 3 ... without a gap
// and every migration must hold a statement; otherwise StoreError names the line.
std::vector<Migration> parseMigrations(std::string_view schema);

class Store {
public:
    // One prepared statement: bind the parameters (1-based, in the order of the '?'), step
    // through the rows, read the columns (0-based) of the current row.
    class Statement {
    public:
        Statement& bind(int index, int64_t value);
        Statement& bind(int index, std::string_view value);
        // Binds every argument in order from parameter 1.
        template <class... Args>
        Statement& bindAll(const Args&... args) {
            int index = 1;
            (bind(index++, asBindable(args)), ...);
            return *this;
        }
        // Advances to the next row: true while there is one.
        bool step();
        int64_t integer(int column) const;
        std::string text(int column) const;
        bool isNull(int column) const;

    private:
        friend class Store;
        static int64_t asBindable(int v) { return v; }
        static int64_t asBindable(int64_t v) { return v; }
        static int64_t asBindable(uint32_t v) { return v; }
        static int64_t asBindable(bool v) { return v ? 1 : 0; }
        static std::string_view asBindable(const std::string& v) { return v; }
        static std::string_view asBindable(std::string_view v) { return v; }
        static std::string_view asBindable(const char* v) { return v; }
        Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
        sqlite3* db_;
        sqlite3_stmt* stmt_;
    };

    // Opens (creating when absent) the database file and applies the schema's newer
    // migrations. StoreError when the file cannot be opened, the schema is malformed, a
    // migration fails (the database then stays at the last migration that succeeded) or the
    // database is newer than the schema.
    Store(const std::filesystem::path& file, std::string_view schema);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The number of the last migration applied.
    int version();

    // One transaction at a time. begin takes the write lock at once, so a transaction never
    // fails half-way for want of it. commit does not wait for the disk: a ticket asked for
    // after it covers it.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // A step of the open transaction, opening it when none is: the transaction and the step's
    // savepoint start with the step's first statement, so a step that reads and writes nothing
    // costs the database nothing. keepStep keeps what the step wrote (for commit to make
    // durable); undoStep undoes it and leaves the transaction's earlier steps as they were.
    void beginStep();
    void keepStep();
    void undoStep();
    // Rows changed on this connection since it opened (it grows with every write).
    int64_t totalChanges() const;

    // A ticket for everything committed so far (a sync is asked for when something was
    // written since the last ticket), its state, and a wait for it.
    uint64_t ticket();
    WalSync::State syncState(uint64_t ticket) { return sync_->state(ticket); }
    bool waitSynced(uint64_t ticket) { return sync_->wait(ticket); }
    // Runs on the sync thread after each sync.
    void onSynced(std::function<void()> hook) { sync_->onSynced(std::move(hook)); }

    // A statement of this text, prepared once and kept; it is reset and its parameters
    // cleared each time it is handed out. StoreError when the text does not compile.
    Statement prepare(const std::string& sql);
    // Runs a statement that answers no rows.
    template <class... Args>
    void exec(const std::string& sql, const Args&... args) {
        auto st = prepare(sql);
        st.bindAll(args...);
        while (st.step()) {
        }
    }
    // The first column of the first row as a number; nothing when there is no row.
    template <class... Args>
    std::optional<int64_t> number(const std::string& sql, const Args&... args) {
        auto st = prepare(sql);
        st.bindAll(args...);
        if (!st.step() || st.isNull(0)) return std::nullopt;
        return st.integer(0);
    }
    int64_t lastInsertId() const;
    // Rows the last statement changed.
    int changes() const;

private:
    void close();
    void execScript(const std::string& sql, const std::string& what);
    // Resets every kept statement, ending the reads they hold (at the end of each transaction).
    void endStatements();
    // Starts the transaction and the step's savepoint before the step's first statement.
    void openStep();
    void run(const std::string& sql);
    // The kept statement of this text, prepared on first use.
    sqlite3_stmt* kept(const std::string& sql);

    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    std::unique_ptr<WalSync> sync_;
    int64_t changesAtTicket_ = 0;
    uint64_t lastTicket_ = 0;
    bool stepPending_ = false;  // a step began and has not run a statement yet
    bool inStep_ = false;       // a step's savepoint is open
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace tools::world
