#include "engine/store/settings_store.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <variant>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Written into the file header so a database from anything else is recognised
// as not ours rather than half-trusted. "MCST".
constexpr int kApplicationId = 0x4D435354;
constexpr int kSchemaVersion = 1;

// Floats are kept as their 32-bit pattern in `number`, not as REAL: SQLite
// turns NaN into NULL and may store an integral REAL as an integer, which
// drops the sign of -0.0. The bit pattern reads back exactly.
// No CHECK on `kind`: it makes every UPSERT open a statement journal, which
// doubled the cost of a write. Rows are validated when loaded instead.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " number INTEGER,"
    " text TEXT"
    ") WITHOUT ROWID";

struct ColumnShape {
    const char* name;
    const char* type;
    int pk;
};
constexpr ColumnShape kColumns[] = {
    {"key", "TEXT", 1},
    {"kind", "INTEGER", 0},
    {"number", "INTEGER", 0},
    {"text", "TEXT", 0},
};

// Long enough to ride out another instance of the game committing, short
// enough that a stuck one is reported instead of hanging the start-up.
constexpr int kBusyTimeoutMs = 1000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

using Value = std::variant<std::int32_t, float, std::string>;

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};
using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// Built by appending: GCC 12 gives a false -Wrestrict for "'" + s + "'".
std::string quoted(const fs::path& p) {
    std::string out = "'";
    out += p.native();
    out += '\'';
    return out;
}

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw StoreError("settings store " + quoted(file) + ": " + what);
}

// The file is damaged or is not our database; the caller moves it aside.
struct Unusable {
    std::string reason;
};

bool is_damage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Damage becomes an Unusable verdict; anything else (a lock held by another
// process, an I/O error) is not the file's fault and must not get it moved.
void check_rc(sqlite3* db, int rc, const fs::path& file, const char* doing) {
    if (is_damage(rc)) throw Unusable{sqlite3_errmsg(db)};
    fail(file, std::string(doing) + ": " + sqlite3_errmsg(db));
}

Stmt prepare(sqlite3* db, const char* sql, const fs::path& file, bool kept = false) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, kept ? SQLITE_PREPARE_PERSISTENT : 0, &raw, nullptr);
    Stmt stmt(raw);
    if (rc != SQLITE_OK) check_rc(db, rc, file, "reading the database");
    return stmt;
}

void exec(sqlite3* db, const char* sql, const fs::path& file, const char* doing) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) check_rc(db, rc, file, doing);
}

std::int64_t pragma_int(sqlite3* db, const char* sql, const fs::path& file) {
    Stmt s = prepare(db, sql, file);
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) check_rc(db, rc, file, "reading the database");
    return sqlite3_column_int64(s.get(), 0);
}

std::string column_string(sqlite3_stmt* s, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    const int size = sqlite3_column_bytes(s, col);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

// An empty string_view may carry a null pointer, which SQLite would bind as
// NULL rather than as "".
void bind_view(sqlite3_stmt* s, int index, std::string_view v) {
    sqlite3_bind_text64(s, index, v.data() ? v.data() : "", v.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void check_columns(sqlite3* db, const fs::path& file) {
    Stmt s = prepare(db, "PRAGMA table_info(settings)", file);
    std::size_t seen = 0;
    for (;;) {
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) check_rc(db, rc, file, "reading the database");
        const std::string name = column_string(s.get(), 1);
        const std::string type = column_string(s.get(), 2);
        const int pk = sqlite3_column_int(s.get(), 5);
        if (seen >= std::size(kColumns) || name != kColumns[seen].name ||
            type != kColumns[seen].type || pk != kColumns[seen].pk) {
            throw Unusable{"the settings table has unexpected columns"};
        }
        ++seen;
    }
    if (seen != std::size(kColumns)) {
        throw Unusable{seen == 0 ? "the settings table is missing"
                                 : "the settings table has unexpected columns"};
    }
}

void check_integrity(sqlite3* db, const fs::path& file) {
    Stmt s = prepare(db, "PRAGMA quick_check", file);
    const int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) check_rc(db, rc, file, "checking the database");
    const std::string verdict = column_string(s.get(), 0);
    if (verdict == "ok") return;
    // The report can run to many lines; the first few problems say enough.
    std::string summary;
    std::size_t shown = 0;
    std::size_t problems = 0;
    std::size_t start = 0;
    while (start < verdict.size()) {
        std::size_t end = verdict.find('\n', start);
        if (end == std::string::npos) end = verdict.size();
        const std::string_view line(verdict.data() + start, end - start);
        start = end + 1;
        if (line.empty() || line.starts_with("***")) continue;
        ++problems;
        if (shown < 2) {
            summary += (shown++ ? "; " : "") + std::string(line);
        }
    }
    if (problems > shown) summary += "; and " + std::to_string(problems - shown) + " more";
    throw Unusable{"integrity check failed: " + summary};
}

ValueMap load_values(sqlite3* db, const fs::path& file) {
    ValueMap values;
    Stmt s = prepare(db, "SELECT key, kind, number, text FROM settings", file);
    for (;;) {
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) check_rc(db, rc, file, "reading the settings");
        std::string key = column_string(s.get(), 0);
        const auto kind = sqlite3_column_int64(s.get(), 1);
        const bool numeric = sqlite3_column_type(s.get(), 2) == SQLITE_INTEGER;
        const auto number = sqlite3_column_int64(s.get(), 2);
        const auto bad = [&] { return Unusable{"key '" + key + "' holds a malformed value"}; };
        switch (kind) {
            case static_cast<int>(SettingsStore::Kind::Int):
                if (!numeric || number < std::numeric_limits<std::int32_t>::min() ||
                    number > std::numeric_limits<std::int32_t>::max()) {
                    throw bad();
                }
                values.emplace(std::move(key), static_cast<std::int32_t>(number));
                break;
            case static_cast<int>(SettingsStore::Kind::Float):
                if (!numeric || number < 0 || number > std::numeric_limits<std::uint32_t>::max()) {
                    throw bad();
                }
                values.emplace(std::move(key),
                               std::bit_cast<float>(static_cast<std::uint32_t>(number)));
                break;
            case static_cast<int>(SettingsStore::Kind::String):
                if (sqlite3_column_type(s.get(), 3) != SQLITE_TEXT) throw bad();
                values.emplace(std::move(key), column_string(s.get(), 3));
                break;
            default:
                throw bad();
        }
    }
    return values;
}

std::string utc_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// rename() that refuses to replace an existing file, so an earlier corrupt copy
// is never lost to a later one.
bool rename_no_replace(const fs::path& from, const fs::path& to, int& err) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // The filesystem cannot do it atomically; a check first is the best left.
    std::error_code ec;
    if (fs::exists(to, ec) || ec) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Moves the database and its journal files to "<file>.corrupt-<UTC stamp>",
// keeping the companions' names paired so the copy can still be opened.
fs::path move_aside(const fs::path& file) {
    const std::string stamp = utc_stamp();
    for (int n = 1;; ++n) {
        fs::path target = with_suffix(file, ".corrupt-" + stamp + (n > 1 ? "-" + std::to_string(n) : ""));
        bool taken = false;
        for (const char* c : kCompanions) {
            std::error_code ec;
            taken = taken || fs::exists(with_suffix(target, c), ec);
        }
        if (taken) continue;
        int err = 0;
        if (!rename_no_replace(file, target, err)) {
            if (err == EEXIST) continue;
            fail(file, "cannot move the unusable database aside to " + quoted(target) + ": " +
                           std::strerror(err));
        }
        for (const char* c : kCompanions) {
            const fs::path from = with_suffix(file, c);
            std::error_code ec;
            if (!fs::exists(from, ec)) continue;
            // A stale journal left beside the fresh database would be replayed
            // into it, so failing to move one is fatal.
            if (!rename_no_replace(from, with_suffix(target, c), err)) {
                fail(file, "cannot move " + quoted(from) + " aside: " + std::strerror(err));
            }
        }
        return target;
    }
}

void prepare_folder(const fs::path& file) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) fail(file, "cannot create the folder " + quoted(dir) + ": " + ec.message());
    if (!fs::is_directory(dir, ec)) fail(file, quoted(dir) + " is not a folder");
    if (fs::is_directory(file, ec)) fail(file, "the path is a folder");
}

Db connect(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                                   nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        fail(file, std::string("cannot open: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    }
    // SQLite quietly falls back to read-only when the file cannot be written;
    // that would only surface at the first write, so refuse it now.
    if (sqlite3_db_readonly(db.get(), "main") == 1) fail(file, "the file is not writable");
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    return db;
}

// One running game per save. An flock on a companion file, taken before the
// database is even looked at, so a second process can neither read a stale
// view nor move a busy file aside. flock, not fcntl: SQLite's own POSIX locks
// on the database are released by any close() in the process, flock's are
// not, and the two kinds do not interfere on Linux.
class ExclusiveLock {
public:
    ExclusiveLock() = default;
    explicit ExclusiveLock(const fs::path& file) {
        const fs::path lock_file = file.native() + ".lock";
        fd_ = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) fail(file, "cannot create the lock file " + quoted(lock_file) + ": " + std::strerror(errno));
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            const std::string holder = read_holder();
            ::close(fd_);
            fd_ = -1;
            if (err == EWOULDBLOCK) {
                throw StoreInUse("settings store " + quoted(file) + ": in use by another running copy of the game" +
                                 (holder.empty() ? std::string() : " (process " + holder + ")") +
                                 "; close it first, or give this run a store of its own");
            }
            fail(file, "cannot lock " + quoted(lock_file) + ": " + std::strerror(err));
        }
        // The holder's pid, for the message the next process prints.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0) {
            [[maybe_unused]] const auto written = ::pwrite(fd_, pid.data(), pid.size(), 0);
        }
    }
    ExclusiveLock(ExclusiveLock&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    ExclusiveLock& operator=(ExclusiveLock&& o) noexcept {
        if (this != &o) {
            release();
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    ~ExclusiveLock() { release(); }

private:
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    std::string read_holder() const {
        char buf[32] = {};
        const auto got = ::pread(fd_, buf, sizeof buf - 1, 0);
        std::string s(buf, got > 0 ? static_cast<std::size_t>(got) : 0);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        return s.find_first_not_of("0123456789") == std::string::npos ? s : std::string();
    }
    int fd_ = -1;
};

struct Inspection {
    bool fresh = false;
    ValueMap values;
};

// Judged before SQLite sees the file: with a -wal beside it, SQLite would
// start recovery and rewrite the -shm before noticing the header is garbage.
void check_header(const fs::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return;  // missing, or SQLite will report why it cannot open it
    char header[16] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, f);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    if (size == 0) return;  // an empty file is an empty database
    if (size < 100) throw Unusable{"not a database: too short for a SQLite header"};
    if (got != sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
        throw Unusable{"not a database: no SQLite header"};
    }
}

// Throws Unusable when the file is damaged or not our database.
Inspection inspect(sqlite3* db, const fs::path& file) {
    const auto version = pragma_int(db, "PRAGMA user_version", file);
    const auto app_id = pragma_int(db, "PRAGMA application_id", file);
    const auto objects = pragma_int(db, "SELECT count(*) FROM sqlite_schema", file);
    if (version == 0 && app_id == 0 && objects == 0) return {true, {}};
    if (app_id != kApplicationId) throw Unusable{"not a settings database (foreign application id)"};
    if (version != kSchemaVersion) {
        throw Unusable{"unsupported schema version " + std::to_string(version) + " (expected " +
                       std::to_string(kSchemaVersion) + ")"};
    }
    check_columns(db, file);
    check_integrity(db, file);
    return {false, load_values(db, file)};
}

void create_schema(sqlite3* db, const fs::path& file) {
    const std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                            ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                            ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        fail(file, "cannot create the database: " + msg);
    }
}

}  // namespace

struct SettingsStore::Impl {
    fs::path file;
    // Declared first so it is released last, after the database has closed.
    ExclusiveLock lock;
    std::vector<std::string> notices;
    ValueMap values;
    Db db;
    // Declared after `db` so they are finalized before it closes.
    Stmt upsert;
    Stmt remove;
    Stmt remove_all;
    // The file as opened. SQLite keeps writing through its open descriptor
    // after the file is deleted or replaced, and those writes would be lost.
    // Absolute, so a later change of working folder cannot fool the check.
    fs::path absolute_file;
    std::optional<std::pair<dev_t, ino_t>> identity;

    void close() {
        upsert.reset();
        remove.reset();
        remove_all.reset();
        db.reset();
    }

    void prepare_statements() {
        upsert = prepare(db.get(),
                         "INSERT INTO settings (key, kind, number, text) VALUES (?1, ?2, ?3, ?4)"
                         " ON CONFLICT (key) DO UPDATE SET"
                         " kind = excluded.kind, number = excluded.number, text = excluded.text",
                         file, true);
        remove = prepare(db.get(), "DELETE FROM settings WHERE key = ?1", file, true);
        remove_all = prepare(db.get(), "DELETE FROM settings", file, true);
    }

    // Each statement runs in autocommit mode: one small transaction per write.
    // `what` builds the error's wording only when a write fails.
    // Set by refuse_writes_after: how many more write statements are taken.
    std::optional<int> writes_left;

    void refuse() {
        if (sqlite3_exec(db.get(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(file, "cannot be made read-only: " + std::string(sqlite3_errmsg(db.get())));
    }

    template <class What>
    void run(sqlite3_stmt* s, const What& what) {
        if (writes_left) {
            if (*writes_left == 0) {
                writes_left.reset();
                refuse();
            } else {
                --*writes_left;
            }
        }
        if (identity) {
            struct stat st {};
            if (::stat(absolute_file.c_str(), &st) != 0 || std::pair(st.st_dev, st.st_ino) != *identity) {
                fail(file, what() + ": the database file was removed or replaced since it was opened");
            }
        }
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(s);
            return;
        }
        const std::string msg = sqlite3_errmsg(db.get());
        sqlite3_reset(s);
        if (!sqlite3_get_autocommit(db.get())) {
            sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        fail(file, what() + ": " + msg);
    }

    // Set by stop_saving_on_failure; `stopped` once a write failed under it.
    std::function<void(const StoreError&)> on_stop;
    bool stopped = false;
    std::string stop_reason;

    void stop(const StoreError& e) {
        stopped = true;
        stop_reason = e.what();
        on_stop(e);
    }

    // Open while write_together runs: what its writes replaced, put back when
    // it fails without stop_saving_on_failure, and the keys it wrote, which
    // are acknowledged only once it has committed.
    struct Batch {
        std::vector<std::pair<std::string, std::optional<Value>>> undo;
        std::vector<std::string> keys;
        // A write that failed without stop_saving_on_failure: the game's
        // steps may catch its throw and go on, but nothing more of the
        // transaction may reach the file, and it ends by throwing this.
        std::optional<StoreError> failure;
    };
    std::optional<Batch> batch;

    void remember(std::string_view key) {
        if (!batch) return;
        const auto it = values.find(key);
        batch->undo.emplace_back(std::string(key),
                                 it == values.end() ? std::nullopt : std::optional<Value>(it->second));
    }
    void put_back() {
        for (auto it = batch->undo.rbegin(); it != batch->undo.rend(); ++it) {
            if (it->second)
                values.insert_or_assign(it->first, *it->second);
            else
                values.erase(it->first);
        }
    }
    std::string batch_keys() const {
        std::string out;
        for (const auto& k : batch->keys) out += (out.empty() ? "'" : ", '") + k + "'";
        return out.empty() ? "nothing" : out;
    }
    void end_batch(const char* sql, const std::string& what) {
        if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return;
        const std::string msg = sqlite3_errmsg(db.get());
        if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        fail(file, what + ": " + msg);
    }

    // Runs one write statement unless saving has stopped. Returns whether it
    // reached the file; a failure under stop_saving_on_failure stops saving.
    template <class What>
    bool save(sqlite3_stmt* s, const What& what) {
        if (stopped || (batch && batch->failure)) {
            sqlite3_clear_bindings(s);
            return false;
        }
        try {
            run(s, what);
            return true;
        } catch (const StoreError& failed) {
            // In a transaction, the writes before it are dropped with it.
            const StoreError e = batch && !batch->keys.empty()
                                     ? StoreError(std::string(failed.what()) + ", so neither " + batch_keys() +
                                                  ", written with it")
                                     : failed;
            if (!on_stop) {
                if (batch) batch->failure = e;
                throw e;
            }
            stop(e);
            return false;
        }
    }

    void keep(std::string_view key, Value value) {
        remember(key);
        if (auto it = values.find(key); it != values.end()) {
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
    }

    bool write(std::string_view key, Value value) {
        sqlite3_stmt* s = upsert.get();
        bind_view(s, 1, key);
        sqlite3_bind_int(s, 2, static_cast<int>(value.index()));
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int64(s, 3, *i);
            sqlite3_bind_null(s, 4);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
            sqlite3_bind_null(s, 4);
        } else {
            sqlite3_bind_null(s, 3);
            bind_view(s, 4, std::get<std::string>(value));
        }
        // Only after it: a failed write that throws leaves the value readers
        // see unchanged.
        const bool saved = save(s, [&] { return "cannot save '" + std::string(key) + "'"; });
        keep(key, std::move(value));
        return saved;
    }

    std::function<void(std::string_view)> observer;
    void acknowledged(std::string_view key) {
        if (batch)
            batch->keys.emplace_back(key);
        else if (observer)
            observer(key);
    }

    const Value* find(std::string_view key) const {
        const auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
    if (file.empty()) throw StoreError("settings store: no file given");
    prepare_folder(file);

    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->lock = ExclusiveLock(file);
    for (int attempt = 0;; ++attempt) {
        try {
            check_header(file);
            impl->db = connect(file);
            sqlite3* db = impl->db.get();
            // Looking at a bad file must not change it: no checkpoint into it
            // when this connection closes, so the copy kept aside is what was
            // found.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            Inspection found = inspect(db, file);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

            Stmt mode = prepare(db, "PRAGMA journal_mode=WAL", file);
            const int rc = sqlite3_step(mode.get());
            if (rc != SQLITE_ROW) check_rc(db, rc, file, "switching to WAL");
            if (column_string(mode.get(), 0) != "wal") fail(file, "cannot switch the database to WAL");
            mode.reset();
            // In WAL mode, NORMAL hands each commit to the OS before returning
            // and only skips the fsync. That survives the process being killed
            // at any moment, which is the threat here; power loss may drop the
            // last few writes but never corrupts the file.
            exec(db, "PRAGMA synchronous=NORMAL", file, "configuring the database");
            if (found.fresh) create_schema(db, file);

            std::error_code ec;
            impl->absolute_file = fs::absolute(file, ec);
            struct stat st {};
            if (ec || ::stat(impl->absolute_file.c_str(), &st) != 0) {
                fail(file, "cannot find the file just opened");
            }
            impl->identity = std::pair(st.st_dev, st.st_ino);
            impl->values = std::move(found.values);
            impl->prepare_statements();
            return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
        } catch (const Unusable& bad) {
            impl->close();
            if (attempt > 0) fail(file, "still unusable after starting fresh: " + bad.reason);
            const fs::path moved = move_aside(file);
            impl->notices.push_back("Settings database " + quoted(file) + " could not be used (" +
                                    bad.reason + "); it was moved to " + quoted(moved) +
                                    " and fresh settings were started.");
        }
    }
}

std::unique_ptr<SettingsStore> SettingsStore::open_in_memory() {
    auto impl = std::make_unique<Impl>();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    impl->db.reset(raw);
    if (rc != SQLITE_OK) throw StoreError("settings store in memory: cannot open");
    create_schema(impl->db.get(), ":memory:");
    try {
        impl->prepare_statements();
    } catch (const Unusable& bad) {
        throw StoreError("settings store in memory: " + bad.reason);
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

fs::path SettingsStore::default_path() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return fs::path(xdg) / "mechcity" / "settings.db";
    }
    fs::path home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        passwd pw{};
        passwd* found = nullptr;
        char buf[4096];
        if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) throw StoreError("settings store: neither XDG_DATA_HOME nor HOME is set");
    return home / ".local" / "share" / "mechcity" / "settings.db";
}

bool SettingsStore::has_key(std::string_view key) const { return impl_->find(key) != nullptr; }

std::int32_t SettingsStore::get_int(std::string_view key, std::int32_t def) const {
    const Value* v = impl_->find(key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : def;
}

float SettingsStore::get_float(std::string_view key, float def) const {
    const Value* v = impl_->find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string SettingsStore::get_string(std::string_view key, std::string_view def) const {
    const Value* v = impl_->find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

std::optional<SettingsStore::Kind> SettingsStore::kind_of(std::string_view key) const {
    const Value* v = impl_->find(key);
    if (!v) return std::nullopt;
    return static_cast<Kind>(v->index());
}

void SettingsStore::set_int(std::string_view key, std::int32_t value) {
    if (impl_->write(key, value)) impl_->acknowledged(key);
}
void SettingsStore::set_float(std::string_view key, float value) {
    if (impl_->write(key, value)) impl_->acknowledged(key);
}
void SettingsStore::set_string(std::string_view key, std::string_view value) {
    if (impl_->write(key, std::string(value))) impl_->acknowledged(key);
}
void SettingsStore::stop_saving_on_failure(std::function<void(const StoreError&)> on_stop) {
    impl_->on_stop = std::move(on_stop);
}
bool SettingsStore::saving() const { return !impl_->stopped; }
const std::string& SettingsStore::stop_reason() const { return impl_->stop_reason; }
void SettingsStore::refuse_writes() { impl_->refuse(); }
void SettingsStore::refuse_writes_after(int writes) {
    if (writes <= 0)
        impl_->refuse();
    else
        impl_->writes_left = writes;
}

void SettingsStore::write_together(const std::function<void()>& writes) {
    Impl& s = *impl_;
    // Joined to the one already open; after saving stopped, memory is all
    // there is to write to.
    if (s.batch || s.stopped) {
        writes();
        return;
    }
    s.batch.emplace();
    bool began = false;
    try {
        // Deferred: no other process shares the file (the lock file sees to
        // that), and a refused write is then said by the write it refused.
        s.end_batch("BEGIN", "cannot begin saving");
        began = true;
        writes();
        if (s.batch->failure) throw StoreError(*s.batch->failure);
        // A write that failed under stop_saving_on_failure rolled the
        // transaction back already.
        if (!s.stopped) s.end_batch("COMMIT", "cannot save " + s.batch_keys() + " together");
    } catch (const StoreError& e) {
        if (!sqlite3_get_autocommit(s.db.get())) sqlite3_exec(s.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        if (!s.on_stop) {
            s.put_back();
            s.batch.reset();
            throw;
        }
        s.batch.reset();
        if (!s.stopped) s.stop(e);
        // Refused before any of them ran: they still hold for this run.
        if (!began) writes();
        return;
    } catch (...) {
        if (!sqlite3_get_autocommit(s.db.get())) sqlite3_exec(s.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        s.put_back();
        s.batch.reset();
        throw;
    }
    const std::vector<std::string> keys = s.stopped ? std::vector<std::string>{} : std::move(s.batch->keys);
    s.batch.reset();
    for (const auto& key : keys) s.acknowledged(key);
}
void SettingsStore::set_write_observer(std::function<void(std::string_view key)> observer) {
    impl_->observer = std::move(observer);
}

void SettingsStore::delete_key(std::string_view key) {
    const auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    sqlite3_stmt* s = impl_->remove.get();
    bind_view(s, 1, key);
    const bool saved = impl_->save(s, [&] { return "cannot delete '" + std::string(key) + "'"; });
    impl_->remember(key);
    impl_->values.erase(it);
    if (saved) impl_->acknowledged(key);
}

void SettingsStore::delete_all() {
    const bool saved = impl_->save(impl_->remove_all.get(), [] { return std::string("cannot delete all settings"); });
    if (impl_->batch)
        for (const auto& [key, value] : impl_->values) impl_->batch->undo.emplace_back(key, value);
    impl_->values.clear();
    if (saved) impl_->acknowledged({});
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

const std::vector<std::string>& SettingsStore::notices() const { return impl_->notices; }
const fs::path& SettingsStore::path() const { return impl_->file; }

}  // namespace engine
