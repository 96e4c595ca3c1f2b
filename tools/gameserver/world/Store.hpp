#pragma once
// The world's state in one SQLite database file under the data folder. The schema comes from
// one file of numbered migrations (schema.sql): "-- migration N: what it adds" starts
// migration N, and every statement up to the next such line belongs to it. The database
// remembers the last migration it applied (PRAGMA user_version); opening applies the newer
// ones in order, each in a transaction of its own, so a database of any earlier version is
// brought up to date and an applied migration never runs twice. Never edit a migration that
// has been applied somewhere: add the next one.
//
// Durability: write-ahead log with full synchronous commits, so a commit that returned is on
// disk and a killed server loses nothing it committed.
//
// Single-threaded: the world serves every link from one thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
    // fails half-way for want of it.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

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

    sqlite3* db_ = nullptr;
    bool inTransaction_ = false;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace tools::world
