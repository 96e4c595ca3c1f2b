/*
 * Parses the numbered migrations, opens a SQLite database, brings it up to the schema's last
 * migration and then runs statements in transactions and savepoint steps. A transaction starts
 * with begin, called directly or through openStep, which prepare triggers while a step is pending.
 * Statements are compiled once per text, kept in statements_ and reset at the edges of a
 * transaction so that no read outlives it. A round goes beginStep, statements, keepStep or
 * undoStep, repeated as needed, then commit and ticket; three flags guard that order.
 */
#include "tools/gameserver/world/Store.hpp"

#include <sqlite3.h>

#include <cstdlib>
#include <sstream>

namespace tools::world {
namespace {

constexpr std::string_view kMigrationMark = "-- migration ";

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // A blank text must leave here: substr with npos as its start would throw.
    if (first == std::string_view::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// True when the text holds something besides blanks and "--" comment lines.
bool holdsStatement(const std::string& sql) {
    std::istringstream lines(sql);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string t = trimmed(line);
        if (!t.empty() && t.rfind("--", 0) != 0) return true;
    }
    return false;
}

}  // namespace

std::vector<Migration> parseMigrations(std::string_view schema) {
    std::vector<Migration> out;
    std::istringstream lines{std::string(schema)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.rfind(kMigrationMark, 0) == 0) {
            const std::string rest = line.substr(kMigrationMark.size());
            char* end = nullptr;
            const long number = std::strtol(rest.c_str(), &end, 10);
            // strtol leaves end on the first character after the digits. For "-- migration 2: add
            // items" that is the ':', and the title starts one past it; with no digits at all, end
            // stays at the start of rest.
            if (end == rest.c_str() || *end != ':') {
                throw StoreError("schema line " + std::to_string(lineNumber) +
                                 ": a migration line reads \"-- migration N: what it adds\"");
            }
            // The next number follows from how many migrations are already held: after two, only 3
            // passes, so a gap, a duplicate or a swapped pair throws. The constructor relies on
            // this when it compares the list's size with the database's version.
            const int expected = static_cast<int>(out.size()) + 1;
            if (number != expected) {
                throw StoreError("schema line " + std::to_string(lineNumber) + ": migration " +
                                 std::to_string(expected) + " expected, found " + std::to_string(number));
            }
            out.push_back(Migration{expected, trimmed(end + 1), {}});
            continue;
        }
        // Before the first migration line only blanks and "--" comments may stand, since a
        // statement there would belong to no migration.
        if (out.empty()) {
            if (!trimmed(line).empty() && trimmed(line).rfind("--", 0) != 0) {
                throw StoreError("schema line " + std::to_string(lineNumber) +
                                 ": a statement before the first migration line");
            }
            continue;
        }
        out.back().sql += line;
        // getline drops the newline. Without putting it back, a "--" comment would swallow the
        // statement on the line after it.
        out.back().sql += '\n';
    }
    for (const auto& m : out) {
        if (!holdsStatement(m.sql))
            throw StoreError("schema: migration " + std::to_string(m.number) + " holds no statement");
    }
    return out;
}

Store::Store(const std::filesystem::path& file, std::string_view schema) {
    // Parsed before the file is opened, so a malformed schema throws without creating a database.
    const auto migrations = parseMigrations(schema);
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. It carries the error
        // text and still has to be closed; a null one means there was no memory for it.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + file.string() + ": " + why);
    }
    // Waits up to 2000 ms for a lock another connection holds before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // NORMAL: a commit does not wait for the disk (the log's checkpoints still sync); the
    // tickets' syncs make commits durable.
    execScript("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;",
               "setting up " + file.string());
    // SQLite keeps the write-ahead log beside the database under the same name with "-wal" added.
    sync_ = std::make_unique<WalSync>(file.string() + "-wal");
    const int current = version();
    if (current > static_cast<int>(migrations.size())) {
        // The destructor does not run for a constructor that throws, so the connection is closed
        // here by hand.
        close();
        throw StoreError(file.string() + " is at migration " + std::to_string(current) +
                         ", newer than the schema's last (" + std::to_string(migrations.size()) + ")");
    }
    for (const auto& m : migrations) {
        // With the database at 2 and four migrations in the schema, 1 and 2 are skipped and 3 and
        // 4 run. If 4 fails, the database stays at 3 and the next opening starts again with 4.
        if (m.number <= current) continue;
        const std::string what = "migration " + std::to_string(m.number) + " (" + m.title + ")";
        begin();
        try {
            execScript(m.sql, what);
            // Set inside the migration's own transaction, so the number and the changes it stands
            // for are committed or undone together.
            execScript("PRAGMA user_version = " + std::to_string(m.number), what);
            commit();
        } catch (...) {
            rollback();
            close();
            throw;
        }
    }
}

Store::~Store() {
    // The sync thread goes first: its destructor finishes the tickets already asked for, while the
    // log is still there. Closing the last connection normally checkpoints the log and deletes it.
    sync_.reset();
    close();
}

void Store::close() {
    // A connection closes only once every statement of it is finalized.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void Store::execScript(const std::string& sql, const std::string& what) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before it is freed, because the exception outlives SQLite's
        // buffer.
        const std::string why = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StoreError(what + ": " + why);
    }
}

int Store::version() {
    auto st = prepare("PRAGMA user_version");
    return st.step() ? static_cast<int>(st.integer(0)) : 0;
}

void Store::begin() {
    if (inTransaction_) throw StoreError("a transaction is already open");
    // A kept statement left on a row holds a read snapshot; another process's commit since then
    // would make the write lock fail at once instead of waiting for it.
    endStatements();
    execScript("BEGIN IMMEDIATE", "begin");
    inTransaction_ = true;
}

void Store::commit() {
    // A pending step counts as open too, so every beginStep needs its keepStep or undoStep before
    // the commit.
    if (inStep_ || stepPending_) throw StoreError("commit inside a step");
    // A round whose steps ran no statement has opened no transaction, so a caller checks
    // inTransaction first.
    if (!inTransaction_) throw StoreError("commit without a transaction");
    endStatements();
    execScript("COMMIT", "commit");
    // Cleared only after COMMIT succeeded; when it throws, the flag still stands and rollback can
    // undo the transaction.
    inTransaction_ = false;
}

void Store::rollback() {
    // The step flags fall even when no transaction is open, which makes rollback usable after a
    // step that never ran a statement.
    stepPending_ = inStep_ = false;
    if (!inTransaction_) return;
    inTransaction_ = false;
    endStatements();
    // A failed statement may already have ended the transaction; then there is nothing to undo.
    if (!sqlite3_get_autocommit(db_)) execScript("ROLLBACK", "rollback");
}

void Store::beginStep() {
    if (inStep_ || stepPending_) throw StoreError("a step is already open");
    stepPending_ = true;
}

void Store::openStep() {
    // Cleared before anything can throw. The savepoint itself goes through run and kept, not
    // prepare, so it does not come back here.
    stepPending_ = false;
    if (!inTransaction_) begin();
    run("SAVEPOINT step");
    inStep_ = true;
}

void Store::keepStep() {
    stepPending_ = false;
    // A step that ran no statement has no savepoint to release.
    if (!inStep_) return;
    run("RELEASE step");  // when it fails, the step is still open for undoStep
    inStep_ = false;
}

void Store::undoStep() {
    stepPending_ = false;
    if (!inStep_) return;
    inStep_ = false;
    endStatements();
    // A failed statement may have ended the whole transaction (a full disk, say): then every
    // step of it is gone, and the commit that follows reports it.
    if (sqlite3_get_autocommit(db_)) return;
    // ROLLBACK TO undoes the writes but leaves the savepoint open. The RELEASE removes it, so the
    // next step's savepoint does not nest inside this one.
    run("ROLLBACK TO step");
    run("RELEASE step");
}

int64_t Store::totalChanges() const {
    return sqlite3_total_changes64(db_);
}

uint64_t Store::ticket() {
    const int64_t changes = totalChanges();
    // The count includes writes not yet committed, so ask after the commit; a ticket taken earlier
    // would be handed out again for it. With nothing written since the last call, the old ticket
    // is returned and no sync is asked for. Before the first write that is 0, which WalSync
    // reports as synced.
    if (changes != changesAtTicket_) {
        changesAtTicket_ = changes;
        lastTicket_ = sync_->request();
    }
    return lastTicket_;
}

void Store::run(const std::string& sql) {
    sqlite3_stmt* stmt = kept(sql);
    Statement(db_, stmt).step();
    // Reset at once so that the statement does not stay active; when step throws, it has already
    // reset it.
    sqlite3_reset(stmt);
}

void Store::endStatements() {
    // A statement read only up to its first row stays active, and an active statement keeps the
    // connection's read snapshot past the commit: the next transaction would then see the
    // database as it was (or fail to write) once another connection changed it.
    for (auto& [sql, stmt] : statements_) sqlite3_reset(stmt);
}

sqlite3_stmt* Store::kept(const std::string& sql) {
    // The text is the key and entries stay until close, so pass values as parameters; each text
    // with values written into it would add another statement.
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            throw StoreError("cannot prepare \"" + sql + "\": " + sqlite3_errmsg(db_));
        }
        it = statements_.emplace(sql, stmt).first;
    }
    return it->second;
}

Store::Statement Store::prepare(const std::string& sql) {
    // Must come before the caller can step the statement, or its writes would land outside the
    // step's savepoint.
    if (stepPending_) openStep();
    sqlite3_stmt* stmt = kept(sql);
    // Callers with the same text share one sqlite3_stmt. Preparing a text again ends an earlier
    // read of it, so do not nest two loops over the same text.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return Statement(db_, stmt);
}

int64_t Store::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Store::changes() const {
    return sqlite3_changes(db_);
}

Store::Statement& Store::Statement::bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        throw StoreError(std::string("bind: ") + sqlite3_errmsg(db_));
    return *this;
}

Store::Statement& Store::Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string may go away before the
    // statement is stepped.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw StoreError(std::string("bind: ") + sqlite3_errmsg(db_));
    return *this;
}

bool Store::Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Copied before the reset, as the message belongs to the connection and later calls may
    // replace it.
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw StoreError("\"" + std::string(sqlite3_sql(stmt_)) + "\": " + why);
}

int64_t Store::Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Store::Statement::text(int column) const {
    // A NULL column reads as an empty string; isNull tells the two apart. The byte count keeps
    // text with embedded zero bytes whole.
    const auto* p = sqlite3_column_text(stmt_, column);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

bool Store::Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

}  // namespace tools::world
