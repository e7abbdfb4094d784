// The SQLite preferences store: opening (and setting aside a bad file), loading and saving.
#include "platform/SqlitePrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/Log.h"

namespace suds::platform {

namespace fs = std::filesystem;

namespace {

// Written into the file header, so that a store of another program is never taken for ours.
constexpr int kApplicationId = 0x53554453;
constexpr int kSchemaVersion = 1;

enum TypeCode : int { kTypeInt = 0, kTypeFloat = 1, kTypeString = 2 };

const char* const kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)";

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { prepared_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return prepared_ == SQLITE_OK && stmt_ != nullptr; }
    int rc() const { return prepared_; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(stmt_); }
    void Rewind() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int prepared_ = SQLITE_OK;
};

std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Runs `sql`; the reason when it failed, empty when it did not.
std::string Run(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return "";
    std::string why = std::string("\"") + sql + "\" failed: " + (err ? err : ErrorText(db));
    sqlite3_free(err);
    return why;
}

bool Exec(sqlite3* db, const char* sql) {
    std::string why = Run(db, sql);
    if (!why.empty()) LogError("Preferences: " + why);
    return why.empty();
}

enum class Verdict { Ours, Empty, Damaged, Foreign, Newer, Unusable };

struct Inspection {
    Verdict verdict;
    std::string why;
};

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Reads one integer; false when the statement failed (with `rc` telling why).
bool QueryInt(sqlite3* db, const char* sql, long long& out, int& rc) {
    Statement s(db, sql);
    if (!s.ok()) {
        rc = s.rc();
        return false;
    }
    rc = s.Step();
    if (rc != SQLITE_ROW) return false;
    out = sqlite3_column_int64(s.get(), 0);
    return true;
}

Inspection FailedQuery(sqlite3* db, int rc) {
    if (IsDamageCode(rc)) return {Verdict::Damaged, ErrorText(db)};
    return {Verdict::Unusable, ErrorText(db)};
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The columns of the prefs table, "name type notnull pk" each; the names alone with `namesOnly`.
std::string PrefsColumns(sqlite3* db, bool namesOnly) {
    Statement s(db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (!s.ok()) return "";
    std::string columns;
    while (s.Step() == SQLITE_ROW) {
        columns += ColumnText(s.get(), 0);
        if (!namesOnly)
            columns +=
                " " + ColumnText(s.get(), 1) + " " + ColumnText(s.get(), 2) + " " + ColumnText(s.get(), 3);
        columns += ",";
    }
    return columns;
}

bool HasOurColumns(sqlite3* db) {
    return PrefsColumns(db, true) == "key,type,value,";
}

// Saves replace a row by its key, which needs the key to be the table's primary key; a table with
// our columns but another shape would fail every save.
bool HasOurShape(sqlite3* db) {
    return PrefsColumns(db, false) == "key TEXT 1 1,type INTEGER 1 0,value  1 0,";
}

// Nothing when every page checks out, else why not.
std::optional<Inspection> CheckIntegrity(sqlite3* db) {
    Statement check(db, "PRAGMA integrity_check");
    if (!check.ok()) return FailedQuery(db, check.rc());
    int rc = check.Step();
    if (rc != SQLITE_ROW) return FailedQuery(db, rc);
    const unsigned char* first = sqlite3_column_text(check.get(), 0);
    std::string result = first ? reinterpret_cast<const char*>(first) : "";
    if (result != "ok") return Inspection{Verdict::Damaged, "integrity check: " + result};
    return std::nullopt;
}

// Tells an intact store of ours from an empty, damaged or foreign file, and from one we cannot
// read right now (locked, no permission), which must be left alone.
Inspection Inspect(sqlite3* db) {
    long long appId = 0, version = 0, tables = 0;
    int rc = SQLITE_OK;
    if (!QueryInt(db, "PRAGMA application_id", appId, rc)) return FailedQuery(db, rc);
    if (!QueryInt(db, "PRAGMA user_version", version, rc)) return FailedQuery(db, rc);
    if (!QueryInt(db, "SELECT count(*) FROM sqlite_master", tables, rc)) return FailedQuery(db, rc);
    if (appId == 0 && version == 0 && tables == 0) {
        // A header that looks fresh can still sit on damaged pages, which the first save would
        // either fail on or write into.
        if (auto damaged = CheckIntegrity(db)) return *damaged;
        return {Verdict::Empty, ""};
    }
    if (appId != kApplicationId) return {Verdict::Foreign, "not a preferences file of this game"};
    if (version > kSchemaVersion)
        return {Verdict::Newer,
                "it was saved by a newer version of the game, store version " + std::to_string(version)};
    if (version != kSchemaVersion) return {Verdict::Foreign, "unknown version " + std::to_string(version)};
    if (!HasOurColumns(db)) return {Verdict::Foreign, "no preferences table"};
    if (!HasOurShape(db))
        return {Verdict::Damaged,
                "its preferences table is not laid out as this game saves it, with a primary key on "
                "\"key\" and no empty values"};
    if (auto damaged = CheckIntegrity(db)) return *damaged;
    return {Verdict::Ours, ""};
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const fs::path& from, const fs::path& to, int& err) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // The file system cannot refuse to replace; a hard link can, where links exist.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0 || (err = errno, false);
    err = errno;
    if (err == EEXIST) return false;
    std::error_code ec;
    if (fs::exists(to, ec)) {
        err = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    return fs::path(p.string() + suffix);
}

// Moves the store and its journal companions to `<path>.damaged-<time>[-n]`; a stale journal left
// in place would be replayed into the fresh store.
std::optional<fs::path> SetAside(const fs::path& path) {
    std::string base = path.string() + ".damaged-" + UtcStamp();
    for (int n = 1; n <= 1000; ++n) {
        fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(WithSuffix(target, "-wal"), ec) || fs::exists(WithSuffix(target, "-shm"), ec))
            continue;
        int err = 0;
        if (!RenameNoReplace(path, target, err)) {
            if (err == EEXIST) continue;
            LogError("Preferences: could not move " + path.string() + " aside: " + std::strerror(err));
            return std::nullopt;
        }
        for (const char* companion : {"-wal", "-shm"}) {
            fs::path from = WithSuffix(path, companion);
            if (!fs::exists(from, ec)) continue;
            if (!RenameNoReplace(from, WithSuffix(target, companion), err)) {
                LogError("Preferences: could not move " + from.string() + " aside: " + std::strerror(err));
                return std::nullopt;
            }
        }
        return target;
    }
    LogError("Preferences: could not find a free name to move " + path.string() + " aside");
    return std::nullopt;
}

// Null, with `why` set, when the file cannot be opened.
sqlite3* OpenConnection(const std::string& name, int flags, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        why = ErrorText(db);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 2000);
    return db;
}

sqlite3* OpenConnection(const fs::path& path, int flags) {
    std::string why;
    sqlite3* db = OpenConnection(path.string(), flags, why);
    if (!db) LogError("Preferences: cannot open " + path.string() + ": " + why);
    return db;
}

// `path` as an SQLite file URI: letters, digits and "/-._~" as they are, every other byte escaped.
std::string FileUri(const fs::path& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// A connection that only reads. Where the folder may not be written and no journal is waiting to
// be read, the file is opened as immutable: a store in WAL mode would otherwise need its -shm
// and -wal companions, and creating them is a write.
sqlite3* OpenReader(const fs::path& path, bool mayWrite) {
    std::error_code ec;
    if (mayWrite || fs::exists(path.string() + "-wal", ec)) return OpenConnection(path, SQLITE_OPEN_READONLY);
    std::string why;
    sqlite3* db = OpenConnection(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why);
    if (!db) LogError("Preferences: cannot open " + path.string() + ": " + why);
    return db;
}

// Why this run cannot write the store at `path` (or create it), per access(2); empty when it can.
std::string WhyNotWritable(const fs::path& path, bool exists) {
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " cannot be written: " + std::strerror(errno);
    if (exists && access(path.c_str(), W_OK) != 0)
        return std::string("the file cannot be written: ") + std::strerror(errno);
    return "";
}

// The reason when the connection cannot be set up for saving, empty when it is.
std::string Configure(sqlite3* db) {
    Statement wal(db, "PRAGMA journal_mode=WAL");
    if (!wal.ok() || wal.Step() != SQLITE_ROW) return "cannot switch to WAL mode: " + ErrorText(db);
    const unsigned char* mode = sqlite3_column_text(wal.get(), 0);
    if (!mode || std::string(reinterpret_cast<const char*>(mode)) != "wal")
        return "the file system does not allow WAL mode";
    return Run(db, "PRAGMA synchronous=FULL");
}

bool CreateSchema(sqlite3* db) {
    std::string ids = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                      "; PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    if (Exec(db, kCreateTable) && Exec(db, ids.c_str()) && Exec(db, "COMMIT")) return true;
    Exec(db, "ROLLBACK");
    return false;
}

std::optional<PrefValue> DecodeRow(sqlite3_stmt* s) {
    long long type = sqlite3_column_int64(s, 1);
    int storage = sqlite3_column_type(s, 2);
    if (type == kTypeInt && storage == SQLITE_INTEGER) {
        long long v = sqlite3_column_int64(s, 2);
        if (v >= INT_MIN && v <= INT_MAX) return PrefValue(static_cast<int>(v));
    } else if (type == kTypeFloat && storage == SQLITE_INTEGER) {
        long long bits = sqlite3_column_int64(s, 2);
        if (bits >= 0 && bits <= UINT32_MAX)
            return PrefValue(std::bit_cast<float>(static_cast<uint32_t>(bits)));
    } else if (type == kTypeString && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
        const void* data = sqlite3_column_blob(s, 2);
        int size = sqlite3_column_bytes(s, 2);
        return PrefValue(std::string(static_cast<const char*>(data ? data : ""), static_cast<size_t>(size)));
    }
    return std::nullopt;
}

bool LoadRows(sqlite3* db, std::map<std::string, PrefValue>& out) {
    Statement s(db, "SELECT key, type, value FROM prefs");
    if (!s.ok()) return false;
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) {
        const void* k = sqlite3_column_blob(s.get(), 0);
        std::string key(static_cast<const char*>(k ? k : ""),
                        static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
        if (auto v = DecodeRow(s.get())) {
            out[key] = std::move(*v);
        } else {
            // One bad value must not cost the rest: that key reads as its default.
            LogWarning("Preferences: ignoring the unreadable stored value of \"" + key + "\"");
        }
    }
    if (rc != SQLITE_DONE) LogError("Preferences: reading the store failed: " + ErrorText(db));
    return rc == SQLITE_DONE;
}

bool BindValue(sqlite3_stmt* s, const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) {
        return sqlite3_bind_int(s, 2, kTypeInt) == SQLITE_OK && sqlite3_bind_int64(s, 3, *i) == SQLITE_OK;
    }
    if (auto* f = std::get_if<float>(&v)) {
        // The bit pattern keeps every float exactly, NaN included (SQLite would store NaN as NULL).
        return sqlite3_bind_int(s, 2, kTypeFloat) == SQLITE_OK &&
               sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(*f)) == SQLITE_OK;
    }
    const std::string& str = std::get<std::string>(v);
    if (str.size() > INT_MAX) return false;
    return sqlite3_bind_int(s, 2, kTypeString) == SQLITE_OK &&
           sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool BindKey(sqlite3_stmt* s, const std::string& key) {
    return key.size() <= INT_MAX &&
           sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
}

const char* VerdictName(Verdict v) {
    return v == Verdict::Damaged ? "damaged" : "not a preferences store";
}

}  // namespace

fs::path PrefsPathFrom(const char* xdgDataHome, const char* home) {
    // Relative XDG values are to be ignored, so a stray setting cannot point into the working folder.
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / "suds" / "prefs.db";
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "suds" / "prefs.db";
    return {};
}

fs::path DefaultPrefsPath() {
    return PrefsPathFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const fs::path& path, const OpenOptions& options) {
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(path));
    if (!prefs->OpenFile(options.readOnly)) {
        sqlite3_close(prefs->db_);
        prefs->db_ = nullptr;
        prefs->readOnly_ = false;
        prefs->values_.clear();
        LogError("Preferences: keeping them in memory only; nothing will be saved this run");
    }
    return prefs;
}

std::string SqlitePrefs::ForeignReason(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return "";
    if (!fs::is_regular_file(path, ec)) return "it is not a regular file";
    if (fs::file_size(path, ec) == 0) return "";
    std::string header(100, '\0');
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return "";  // unreadable: opening it will say why
        header.resize(std::fread(header.data(), 1, header.size(), f));
        std::fclose(f);
    }
    static const std::string kMagic("SQLite format 3\0", 16);
    if (header.compare(0, kMagic.size(), kMagic) != 0) return "it is not an SQLite database";
    // Read through SQLite rather than from the header bytes: a store whose last saves still sit in
    // its journal has its marker there.
    sqlite3* db = OpenReader(path, false);
    if (!db) return "";
    long long appId = 0, tables = 0;
    int rc = SQLITE_OK;
    const bool read = QueryInt(db, "PRAGMA application_id", appId, rc) &&
                      QueryInt(db, "SELECT count(*) FROM sqlite_master", tables, rc);
    sqlite3_close(db);
    // Unreadable is damaged (or busy), which opening deals with; a store is marked as its table is made.
    if (!read || appId == kApplicationId) return "";
    if (appId != 0)
        return "it is the database of another program (application id " + std::to_string(appId) + ")";
    if (tables > 0) return "it is the database of another program (it holds tables of its own)";
    return "";
}

SqlitePrefs::~SqlitePrefs() {
    sqlite3_close(db_);
}

bool SqlitePrefs::OpenFile(bool forceReadOnly) {
    if (path_.empty()) {
        LogError("Preferences: no path for the preferences file");
        return false;
    }
    std::error_code ec;
    if (!forceReadOnly && path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
    if (ec) {
        LogError("Preferences: cannot create " + path_.parent_path().string() + ": " + ec.message());
        return false;
    }
    const bool exists = fs::exists(path_, ec);
    const std::string notWritable = forceReadOnly ? "opened read-only" : WhyNotWritable(path_, exists);
    if (!exists && !notWritable.empty()) {
        LogError("Preferences: cannot create " + path_.string() + ": " + notWritable);
        return false;
    }
    const Companions before{fs::exists(WithSuffix(path_, "-wal"), ec),
                            fs::exists(WithSuffix(path_, "-shm"), ec)};
    bool ours = false;
    if (exists) {
        if (std::optional<bool> settled = OpenExisting(notWritable, before, ours)) return *settled;
    }
    return OpenForSaving(ours, before);
}

std::optional<bool> SqlitePrefs::OpenExisting(const std::string& notWritable, const Companions& before,
                                              bool& ours) {
    // Looked at read-only first: a connection that may write could clobber the journal of a
    // damaged file before it is set aside.
    sqlite3* probe = OpenReader(path_, notWritable.empty());
    if (!probe) return false;
    Inspection found = Inspect(probe);
    const Verdict verdict = found.verdict;
    ours = verdict == Verdict::Ours;
    if (verdict == Verdict::Newer) {
        // Never set aside or written: the newer game must find it as it left it.
        bool loaded = LoadReadOnly(probe, found.why);
        sqlite3_close(probe);
        if (!loaded) LogError("Preferences: cannot read " + path_.string() + " (" + found.why + ")");
        return loaded;
    }
    if (ours && !notWritable.empty()) {
        bool loaded = LoadReadOnly(probe, notWritable);
        sqlite3_close(probe);
        return loaded;
    }
    sqlite3_close(probe);
    if (verdict == Verdict::Unusable) {
        if (notWritable.empty()) return ReadInstead(found.why, before);
        LogError("Preferences: cannot read " + path_.string() + ": " + found.why);
        return false;
    }
    if (verdict == Verdict::Damaged || verdict == Verdict::Foreign) {
        if (!notWritable.empty()) {
            LogError("Preferences: " + path_.string() + " is " + VerdictName(verdict) + " (" + found.why +
                     ") and cannot be moved aside: " + notWritable);
            return false;
        }
        setAside_ = SetAside(path_);
        if (!setAside_) return false;
        LogError("Preferences: " + path_.string() + " is " + VerdictName(verdict) + " (" + found.why +
                 "); moved it to " + setAside_->string() + " and started from a fresh store");
    }
    return std::nullopt;
}

bool SqlitePrefs::OpenForSaving(bool existingStore, const Companions& before) {
    std::string why;
    db_ = OpenConnection(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (db_) why = Configure(db_);
    if (!why.empty() && existingStore) {
        sqlite3_close(db_);
        db_ = nullptr;
        return ReadInstead(why, before);
    }
    if (!why.empty()) {
        LogError("Preferences: cannot use " + path_.string() + ": " + why);
        return false;
    }
    if (existingStore) return LoadRows(db_, values_);
    if (Inspect(db_).verdict != Verdict::Empty) {
        LogError("Preferences: the fresh store at " + path_.string() + " is not empty");
        return false;
    }
    return CreateSchema(db_);
}

// A store that turned out unwritable after all (a full disk, a read-only mount) is read without a
// journal and played with; companion files the attempt made are removed.
bool SqlitePrefs::ReadInstead(const std::string& why, const Companions& before) {
    std::error_code ec;
    if (!before.wal) fs::remove(WithSuffix(path_, "-wal"), ec);
    if (!before.shm) fs::remove(WithSuffix(path_, "-shm"), ec);
    sqlite3* reader = OpenReader(path_, false);
    if (!reader) return false;
    Inspection found = Inspect(reader);
    bool loaded = found.verdict == Verdict::Ours && LoadReadOnly(reader, why);
    sqlite3_close(reader);
    if (found.verdict != Verdict::Ours) LogError("Preferences: cannot read " + path_.string() + ": " + why);
    return loaded;
}

bool SqlitePrefs::LoadReadOnly(sqlite3* reader, const std::string& why) {
    if (!LoadRows(reader, values_)) return false;
    readOnly_ = true;
    LogError("Preferences: " + path_.string() + " cannot be written (" + why +
             "): playing with the progress it holds, but nothing will be saved this run");
    return true;
}

int SqlitePrefs::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float SqlitePrefs::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SqlitePrefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void SqlitePrefs::Set(const std::string& key, PrefValue value) {
    values_[key] = std::move(value);
    changed_.insert(key);
}

void SqlitePrefs::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) changed_.insert(key);
}

void SqlitePrefs::DeleteAll() {
    values_.clear();
    changed_.clear();
    clearAll_ = true;
}

bool SqlitePrefs::Commit() {
    // Opening has said once that nothing is saved this run.
    if (!db_) return false;
    if (changed_.empty() && !clearAll_) return true;
    if (std::string why = WriteChanges(); !why.empty()) {
        if (!sqlite3_get_autocommit(db_)) Run(db_, "ROLLBACK");
        // The changes stay pending, so the next save tries them again.
        LogError("Preferences: saving " + path_.string() + " failed: " + why);
        return false;
    }
    changed_.clear();
    clearAll_ = false;
    return true;
}

std::string SqlitePrefs::WriteChanges() {
    if (std::string why = Run(db_, "BEGIN IMMEDIATE"); !why.empty()) return why;
    if (clearAll_)
        if (std::string why = Run(db_, "DELETE FROM prefs"); !why.empty()) return why;
    Statement upsert(db_,
                     "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.ok() || !remove.ok()) return ErrorText(db_);
    for (const std::string& key : changed_) {
        auto it = values_.find(key);
        Statement& s = it != values_.end() ? upsert : remove;
        s.Rewind();
        if (!BindKey(s.get(), key)) return "cannot store the key \"" + key + "\": " + ErrorText(db_);
        if (it != values_.end() && !BindValue(s.get(), it->second))
            return "cannot store the value of \"" + key + "\": " + ErrorText(db_);
        if (s.Step() != SQLITE_DONE) return "writing \"" + key + "\": " + ErrorText(db_);
    }
    return Run(db_, "COMMIT");
}

}  // namespace suds::platform
