// The SQLite preferences store: persistence, save atomicity, bad files and the default path.
#include "platform/SqlitePrefs.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include "platform/TempDir.h"
#include "testkit/SceneFixture.h"

namespace suds::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Puts a preferences store on a real file in a temporary folder and checks what a later open finds
// there. Most fixture tests follow one path: open, change values, save, close, then reopen or
// compare the raw bytes. `RunSql` and direct byte edits prepare or alter the file without going
// through the store, and the captured log shows how the store explained itself. Tests after the
// fixture cover the default path and a saver process killed at varying moments, where keys written
// together must still agree.
class SqlitePrefsTest : public test::SceneFixture {
protected:
    // Reads `path` at the time of the call, so a test can point it elsewhere before opening.
    std::unique_ptr<SqlitePrefs> Open() { return SqlitePrefs::Open(path); }

    // Files beside the store whose names start with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (auto& e : fs::directory_iterator(dir.path())) {
            // `rfind` with position 0 can match only at the start. The prefix "prefs.db" therefore
            // also finds "prefs.db-wal" and "prefs.db.damaged-...", which is how tests notice
            // extra files.
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
        }
        return found;
    }

    // Works over its own connection, so it can change the file while a store has it open. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void RunSql(const fs::path& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    // Log lines that contain `fragment`.
    int LinesWith(const std::string& fragment) const {
        int n = 0;
        // Adds 0 or 1 per line: a line that holds the fragment twice still counts once.
        for (const auto& line : logged().lines) n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    // Saves `Level` = 4 into a fresh store and closes it; answers the file's bytes.
    std::string StoreWithLevelFour() {
        auto prefs = Open();
        prefs->SetInt("Level", 4);
        EXPECT_TRUE(prefs->Save());
        // Closes the store first, so SQLite can fold the journal into the main file and the bytes
        // read next hold the saved value.
        prefs.reset();
        return ReadFile(path);
    }

    TempDir dir;
    // Must stay below `dir`, which its initializer uses: members are initialized in the order they
    // are declared.
    fs::path path = dir / "prefs.db";
};

// SQLite keeps its header integers in big-endian order. For 999, which is 0x3E7, the four bytes
// become 00 00 03 E7. The string must already reach at least four bytes past `at`.
void PutBigEndian(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
}

// Makes a folder unwritable for this process, root included, where the system allows it: the
// immutable attribute binds root too; without the right to set it, a read-only mode binds others.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const fs::path& folder) : folder_(folder) {
        int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // Reads the present flags first, so that setting the new one keeps the others.
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) close(fd);
        // The read-only mode is tried only for ordinary users, since root normally passes
        // permission bits and would not be held back by them.
        if (!immutable_ && geteuid() != 0) {
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
            chmodded_ = true;
        }
    }
    ~UnwritableFolder() {
        // The attribute has to come off again, or the temporary folder and its files could not be
        // deleted afterwards.
        if (immutable_) {
            int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) close(fd);
        }
        if (chmodded_) fs::permissions(folder_, fs::perms::owner_all);
    }
    // A copy would lift the restriction when it is destroyed, while the first object still counts
    // on it.
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    // False when neither method took hold; the caller then has no locked folder to test with.
    bool ok() const { return immutable_ || chmodded_; }

private:
    fs::path folder_;
    bool immutable_ = false;
    bool chmodded_ = false;
};

TEST_F(SqlitePrefsTest, SavedValuesOfEveryTypeSurviveAReopen) {
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL, after "a".
    const std::string withNul("a\0b", 3);
    {
        auto prefs = Open();
        ASSERT_TRUE(prefs->durable());
        prefs->SetInt("Level", 7);
        prefs->SetInt("Min", std::numeric_limits<int>::min());
        prefs->SetFloat("TotalCurrency", 1234.5f);
        prefs->SetFloat("NegZero", -0.f);
        prefs->SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
        prefs->SetString("Sound", "Enabled");
        prefs->SetString("DrawerCount", ",2,5");
        prefs->SetString("Bytes", withNul);
        // This key must be stored as plain data. Pasted into a statement unescaped, its quotes
        // would break the SQL.
        prefs->SetString("it's \"quoted\"; DROP TABLE prefs; --", "ünïcode ✓");
        prefs->SetString("", "empty key");
        ASSERT_TRUE(prefs->Save());
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("Level"), 7);
    EXPECT_EQ(prefs->GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs->GetFloat("TotalCurrency"), 1234.5f);
    // -0 compares equal to 0, so only the sign bit tells them apart. The default is positive, so a
    // missing key fails here too.
    EXPECT_TRUE(std::signbit(prefs->GetFloat("NegZero", 1.f)));
    // NaN is unequal even to itself, hence `isnan` instead of a comparison.
    EXPECT_TRUE(std::isnan(prefs->GetFloat("NaN")));
    EXPECT_EQ(prefs->GetString("Sound"), "Enabled");
    EXPECT_EQ(prefs->GetString("DrawerCount"), ",2,5");
    EXPECT_EQ(prefs->GetString("Bytes"), withNul);
    EXPECT_EQ(prefs->GetString("it's \"quoted\"; DROP TABLE prefs; --"), "ünïcode ✓");
    EXPECT_EQ(prefs->GetString(""), "empty key");
    EXPECT_FALSE(prefs->HasKey("Missing"));
    EXPECT_EQ(prefs->GetInt("Missing", 3), 3);
}

TEST_F(SqlitePrefsTest, OnlySavedChangesSurviveAReopen) {
    {
        auto prefs = Open();
        prefs->SetInt("a", 1);
        prefs->SetInt("gone", 1);
        ASSERT_TRUE(prefs->Save());
        prefs->SetInt("a", 2);
        prefs->SetInt("b", 3);
        prefs->DeleteKey("gone");
        // Later reads see unsaved writes at once.
        EXPECT_EQ(prefs->GetInt("a"), 2);
        EXPECT_FALSE(prefs->HasKey("gone"));
    }
    // The first store was destroyed with unsaved changes, and closing must not write them: `a` is
    // back at 1, `b` was never stored and `gone` is still there.
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("a"), 1);
    EXPECT_FALSE(prefs->HasKey("b"));
    EXPECT_TRUE(prefs->HasKey("gone"));
}

TEST_F(SqlitePrefsTest, DeletionsAreSavedLikeWrites) {
    {
        auto prefs = Open();
        prefs->SetInt("a", 1);
        prefs->SetInt("b", 2);
        prefs->SetInt("c", 3);
        ASSERT_TRUE(prefs->Save());
        prefs->DeleteKey("c");
        ASSERT_TRUE(prefs->Save());
        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("a"));
        // Order inside one save matters: had the deletion been applied after this write, `b` would
        // be missing on reopen instead of 20.
        prefs->SetInt("b", 20);  // written after the delete-all, in the same save
        ASSERT_TRUE(prefs->Save());
    }
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_FALSE(prefs->HasKey("c"));
    EXPECT_EQ(prefs->GetInt("b"), 20);
}

TEST_F(SqlitePrefsTest, AnUnsavedDeleteAllIsLostOnReopen) {
    {
        auto prefs = Open();
        prefs->SetInt("Level", 4);
        ASSERT_TRUE(prefs->Save());
        prefs->DeleteAll();
    }
    // Reading the old 4 back shows that the deletion lived in memory only until a save.
    EXPECT_EQ(Open()->GetInt("Level"), 4);
}

TEST_F(SqlitePrefsTest, AReadUnderAnotherTypeAnswersTheDefault) {
    // The first round asks the store that took the writes, the second one that loaded them from
    // the file, so both must remember the type of a value.
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "after reopen" : "in memory");
        fs::remove(path);
        auto prefs = Open();
        prefs->SetInt("i", 5);
        prefs->SetFloat("f", 1.5f);
        prefs->SetString("s", "7");
        prefs->SetInt("retyped", 1);
        // The last write decides the type as well: the key is text from here on, and an int read
        // of it falls back to the default.
        prefs->SetString("retyped", "now text");
        ASSERT_TRUE(prefs->Save());
        // The new store opens before the assignment destroys the old one, so both have the file
        // open for a moment.
        if (reopen) prefs = Open();
        EXPECT_EQ(prefs->GetFloat("i", 2.5f), 2.5f);
        EXPECT_EQ(prefs->GetString("i", "d"), "d");
        EXPECT_EQ(prefs->GetInt("f", 9), 9);
        EXPECT_EQ(prefs->GetInt("s", 9), 9);
        EXPECT_EQ(prefs->GetInt("retyped", 9), 9);
        EXPECT_EQ(prefs->GetString("retyped"), "now text");
        EXPECT_TRUE(prefs->HasKey("i"));
    }
}

TEST_F(SqlitePrefsTest, ABadStoredValueReadsAsDefaultAndSparesTheRest) {
    {
        auto prefs = Open();
        prefs->SetInt("Level", 3);
        ASSERT_TRUE(prefs->Save());
    }
    // Type 0 marks an int here. 'lots' is no number, 99999999999 is above the int maximum of
    // 2147483647, and 42 is a type the store does not know. The first two read as the default,
    // while the third leaves no key at all.
    RunSql(path,
           "INSERT INTO prefs VALUES ('Money', 0, 'lots');"
           "INSERT INTO prefs VALUES ('Huge', 0, 99999999999);"
           "INSERT INTO prefs VALUES ('Odd', 42, 1);");
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("Level"), 3);
    EXPECT_EQ(prefs->GetInt("Money", -1), -1);
    EXPECT_EQ(prefs->GetInt("Huge", -1), -1);
    EXPECT_FALSE(prefs->HasKey("Odd"));
    EXPECT_TRUE(Logged("\"Money\""));
    // Bad rows are no reason to give up the file, which still holds a good `Level`.
    EXPECT_FALSE(prefs->setAside());
}

TEST_F(SqlitePrefsTest, CreatesMissingFolders) {
    path = dir / "a" / "b" / "prefs.db";
    auto prefs = Open();
    prefs->SetInt("x", 1);
    EXPECT_TRUE(prefs->Save());
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(SqlitePrefsTest, AGarbageFileIsSetAsideNeverOverwrittenAndReplaced) {
    // The first text is shorter than SQLite's 100-byte header, the second longer than a 4096-byte
    // page, so both short and long files are covered.
    const std::string garbage[] = {"this is not a database", std::string(5000, '\x5a')};
    std::vector<fs::path> aside;
    for (const std::string& bytes : garbage) {
        // In the second round this replaces the working store that the first round left at the
        // same path.
        WriteFile(path, bytes);
        auto prefs = Open();
        ASSERT_TRUE(prefs->setAside());
        aside.push_back(*prefs->setAside());
        EXPECT_EQ(ReadFile(aside.back()), bytes);
        EXPECT_TRUE(prefs->durable());
        EXPECT_FALSE(prefs->HasKey("x"));
        prefs->SetInt("x", 1);
        EXPECT_TRUE(prefs->Save());
        EXPECT_EQ(Open()->GetInt("x"), 1);
    }
    // The second file needs a name of its own, or moving it aside would overwrite the first.
    EXPECT_NE(aside[0], aside[1]);
    EXPECT_EQ(FilesStartingWith("prefs.db.damaged-").size(), 2u);
    EXPECT_TRUE(Logged("is damaged"));
}

TEST_F(SqlitePrefsTest, TheJournalOfADamagedFileGoesAsideWithIt) {
    WriteFile(path, "not a database");
    WriteFile(dir / "prefs.db-wal", "stale journal");
    auto prefs = Open();
    ASSERT_TRUE(prefs->setAside());
    // The journal takes the new name of its database plus "-wal", the name under which SQLite
    // looks for it. Left at the old place, it would lie beside the replacement store.
    EXPECT_EQ(ReadFile(prefs->setAside()->string() + "-wal"), "stale journal");
    prefs->SetInt("x", 1);
    ASSERT_TRUE(prefs->Save());
    prefs.reset();
    auto reopened = Open();
    EXPECT_FALSE(reopened->setAside());
    EXPECT_EQ(reopened->GetInt("x"), 1);
}

TEST_F(SqlitePrefsTest, AForeignSqliteFileIsSetAsideAndTheStoreStartsEmpty) {
    const char* foreign[] = {
        "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1);",
        "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('Level', '9');",
        // Our layout, but without our marker in the header.
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
        "INSERT INTO prefs VALUES ('Level', 0, 9);",
        // Our marker and version, but a table no save can be written to (no primary key).
        "CREATE TABLE prefs (key TEXT NOT NULL, type INTEGER NOT NULL, value NOT NULL);"
        "INSERT INTO prefs VALUES ('Level', 0, 9);"
        "PRAGMA application_id=1398096979; PRAGMA user_version=1;",
    };
    // Three of the four files hold a `Level` row, so finding no such key shows that nothing was
    // taken over from them.
    for (const char* sql : foreign) {
        SCOPED_TRACE(sql);
        fs::remove(path);
        RunSql(path, sql);
        auto prefs = Open();
        ASSERT_TRUE(prefs->setAside());
        EXPECT_FALSE(prefs->HasKey("Level"));
        EXPECT_TRUE(prefs->durable());
        // The set-aside file is intact: it still opens and holds its own table.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(prefs->setAside()->c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // Opening alone hardly touches the file; a query makes SQLite read the header and the
        // schema. The connection is read-only so the check cannot change what it checks.
        EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_TRUE(Logged("not a preferences store"));
    EXPECT_TRUE(Logged("is damaged (its preferences table is not laid out as this game saves it"));
}

TEST_F(SqlitePrefsTest, AStoreOfANewerGameIsPlayedReadOnlyAndLeftAsItWas) {
    // Carries the store's own marker but version 2 and an additional column. The known columns can
    // still be read, so `Level` answers 9.
    RunSql(path,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL, "
           "extra);"
           "INSERT INTO prefs VALUES ('Level', 0, 9, NULL);"
           "PRAGMA application_id=1398096979; PRAGMA user_version=2;");
    const std::string bytes = ReadFile(path);
    auto prefs = Open();
    EXPECT_FALSE(prefs->setAside());
    EXPECT_TRUE(prefs->readOnly());
    EXPECT_EQ(prefs->GetInt("Level"), 9);
    prefs->SetInt("Level", 10);
    EXPECT_FALSE(prefs->Save());
    // Closes the store before the comparison, so anything written on closing would show up too.
    prefs.reset();
    EXPECT_EQ(LinesWith("newer version of the game, store version 2"), 1);
    EXPECT_EQ(LinesWith("nothing will be saved"), 1);
    EXPECT_EQ(ReadFile(path), bytes);
    // Exactly one match means no set-aside copy and no journal beside the file.
    EXPECT_EQ(FilesStartingWith("prefs.db").size(), 1u);

    // One whose rows this build cannot read at all is still never moved or written.
    fs::remove(path);
    RunSql(path, "CREATE TABLE settings (k, v); PRAGMA application_id=1398096979; PRAGMA user_version=3;");
    // With no `prefs` table there is nothing to load, yet the newer version number alone must keep
    // the file in place.
    EXPECT_FALSE(Open()->setAside());
    EXPECT_TRUE(Logged("cannot read " + path.string() + " (it was saved by a newer version"));
    EXPECT_EQ(FilesStartingWith("prefs.db").size(), 1u);
}

TEST_F(SqlitePrefsTest, SavesInsideABatchReachTheFileOnlyTogetherAtItsEnd) {
    auto prefs = Open();
    prefs->SetFloat("GemTotalCurrency", 1000);
    ASSERT_TRUE(prefs->Save());
    {
        // The end of this scope ends the batch, and only then do its changes reach the file.
        PrefsStore::Batch purchase(*prefs);
        prefs->SetFloat("GemTotalCurrency", 985);
        // Answers true although nothing is in the file yet; the reader opened next still sees
        // 1000, not 985.
        EXPECT_TRUE(prefs->Save());
        // What a crash here leaves: the file as before the purchase.
        auto reader = SqlitePrefs::Open(path, {.readOnly = true});
        EXPECT_EQ(reader->GetFloat("GemTotalCurrency"), 1000);
        prefs->SetString("DrawerCount", ",1");
        prefs->Save();
    }
    auto reader = SqlitePrefs::Open(path, {.readOnly = true});
    EXPECT_EQ(reader->GetFloat("GemTotalCurrency"), 985);
    EXPECT_EQ(reader->GetString("DrawerCount"), ",1");
}

TEST_F(SqlitePrefsTest, AStoreWithDamagedPagesIsSetAside) {
    {
        auto prefs = Open();
        // 400 values of 100 bytes make 40000 bytes, well over the three 4096-byte pages that the
        // damage below relies on.
        for (int i = 0; i < 400; ++i) prefs->SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(prefs->Save());
    }
    std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Starts 8 bytes into the second page and changes every seventh byte up to the end of the
    // third. The first page with the header stays whole, so the file still looks like a database
    // and only a look at its content shows the damage.
    for (size_t i = 4096 + 8; i < 3 * 4096; i += 7) bytes[i] = static_cast<char>(0xA5);
    WriteFile(path, bytes);
    auto prefs = Open();
    ASSERT_TRUE(prefs->setAside());
    EXPECT_EQ(ReadFile(*prefs->setAside()), bytes);
    EXPECT_FALSE(prefs->HasKey("key0"));
    EXPECT_TRUE(Logged("is damaged"));
}

// Hand-made files whose header reads as a fresh, empty database over damaged pages. Left alone,
// the first would take the saves and be set aside on the next start (progress reset), the second
// would refuse the first table and keep every run in memory.
TEST_F(SqlitePrefsTest, AFreshLookingHeaderOverDamagedPagesIsSetAside) {
    struct Case {
        const char* name;
        void (*damage)(std::string& bytes);
    };
    // Both cases edit the header fields for free pages: zeros make the freed pages belong to
    // nothing, while 999 points far beyond the few pages the file has.
    const Case cases[] = {
        {"freed pages on no list (saves would land in it)",
         [](std::string& b) {
             PutBigEndian(b, 32, 0);  // first freelist trunk page
             PutBigEndian(b, 36, 0);  // freelist page count
         }},
        {"freelist past the end of the file (saves would fail)",
         [](std::string& b) { PutBigEndian(b, 32, 999); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the store and set-aside file of the previous case, so each starts with a single
        // fresh file.
        for (const fs::path& old : FilesStartingWith("prefs.db")) fs::remove(old);
        // Rollback journal, one table made and dropped: an empty schema with pages on the freelist.
        RunSql(path,
               "PRAGMA page_size=4096; CREATE TABLE t(x); INSERT INTO t VALUES (zeroblob(20000)); DROP TABLE "
               "t;");
        std::string bytes = ReadFile(path);
        ASSERT_GT(bytes.size(), 4096u);
        c.damage(bytes);
        WriteFile(path, bytes);

        auto prefs = Open();
        ASSERT_TRUE(prefs->setAside());
        EXPECT_EQ(ReadFile(*prefs->setAside()), bytes);
        ASSERT_TRUE(prefs->durable());
        prefs->SetInt("Level", 3);
        ASSERT_TRUE(prefs->Save());
        prefs.reset();
        // A second open shows that the replacement is sound and is not set aside in its turn.
        auto reopened = Open();
        EXPECT_FALSE(reopened->setAside());
        EXPECT_EQ(reopened->GetInt("Level"), 3);
    }
    // The log runs on through the loop, so 2 means one such line for each case.
    EXPECT_EQ(LinesWith("is damaged (integrity check"), 2);
}

TEST_F(SqlitePrefsTest, AFreshSqliteFileWithoutTablesIsTakenAsAnEmptyStore) {
    // VACUUM rebuilds the file without the freed page, so unlike the damaged cases above this one
    // has an empty schema and no pages left over.
    RunSql(path, "PRAGMA page_size=4096; CREATE TABLE t(x); DROP TABLE t; VACUUM;");
    ASSERT_GT(fs::file_size(path), 0u);
    auto prefs = Open();
    EXPECT_FALSE(prefs->setAside());
    prefs->SetInt("Level", 2);
    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(Open()->GetInt("Level"), 2);
}

// A store that cannot be written is still read; saves fail quietly after one clear line, and
// nothing is created beside it. As root the folder is made immutable, which root obeys too.
TEST_F(SqlitePrefsTest, AStoreThatCannotBeWrittenIsReadAndNeverWritten) {
    const std::string bytes = StoreWithLevelFour();
    // The first round asks for read-only access; the second asks for normal access and lets the
    // folder refuse it.
    for (bool realFolder : {false, true}) {
        SCOPED_TRACE(realFolder ? "folder not writable" : "opened read-only");
        std::unique_ptr<SqlitePrefs> prefs;
        std::optional<UnwritableFolder> locked;
        if (realFolder) {
            locked.emplace(dir.path());
            if (!locked->ok()) {
                GTEST_SKIP() << "this system lets root write any folder and refuses the immutable attribute";
            }
            prefs = Open();
        } else {
            prefs = SqlitePrefs::Open(path, {.readOnly = true});
        }
        // Counted after the open and before the saves, so the check below can tell whether the
        // saves logged anything more.
        const int before = LinesWith("nothing will be saved");
        EXPECT_TRUE(prefs->readOnly());
        EXPECT_FALSE(prefs->durable());
        EXPECT_FALSE(prefs->setAside());
        EXPECT_EQ(prefs->GetInt("Level"), 4);
        prefs->SetInt("Level", 5);
        EXPECT_EQ(prefs->GetInt("Level"), 5);
        EXPECT_FALSE(prefs->Save());
        EXPECT_FALSE(prefs->Save());
        // Closes the store while the folder is still locked, then unlocks it. Left to scope end,
        // `locked` would go first, being declared later, and the store would close in a writable
        // folder.
        prefs.reset();
        locked.reset();
        // The log is shared by both rounds: one line after the first open, two after the second.
        EXPECT_EQ(before, realFolder ? 2 : 1) << "said once per open";
        EXPECT_EQ(LinesWith("Preferences:"), before) << "and nothing else";
        EXPECT_EQ(ReadFile(path), bytes);
        EXPECT_EQ(FilesStartingWith("prefs.db").size(), 1u) << "no -wal or -shm beside it";
    }
}

// A disk that takes no more bytes: the store is still read, and read-only. The file-size limit
// stands in for the full disk (it binds root too), in a child so the limit ends with it.
TEST_F(SqlitePrefsTest, AStoreOnAFullDiskIsReadAndLeavesNothingBeside) {
    const std::string bytes = StoreWithLevelFour();
    // The store must fit under the limit set below, or the test would be about a file that is
    // already too large.
    ASSERT_LT(bytes.size(), 16384u);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // Failed expectations in the child would not reach the parent's test result, so the child
    // reports through its exit code. `_exit` also skips destructors, which keeps the child from
    // deleting the temporary folder the parent still uses.
    if (pid == 0) {
        // By default this signal ends a process that writes past the limit; ignored, the write
        // fails with an error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16384, 16384};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        auto prefs = SqlitePrefs::Open(path);
        if (prefs->durable()) _exit(11);
        if (!prefs->readOnly()) _exit(12);
        if (prefs->GetInt("Level") != 4) _exit(13);
        // Closed by hand because `_exit` runs no destructors, and the parent checks what is left
        // after closing.
        prefs.reset();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no limit, 11 saving, 12 not read-only, 13 not loaded";
    EXPECT_EQ(ReadFile(path), bytes);
    EXPECT_EQ(FilesStartingWith("prefs.db").size(), 1u) << "no -wal or -shm beside it";
}

TEST_F(SqlitePrefsTest, ADamagedStoreThatCannotBeWrittenIsLeftWhereItIs) {
    WriteFile(path, "not a database");
    auto prefs = SqlitePrefs::Open(path, {.readOnly = true});
    EXPECT_FALSE(prefs->setAside());
    EXPECT_FALSE(prefs->durable());
    // `readOnly()` tells of a store whose values were loaded but cannot be saved. Here nothing
    // could be loaded, so both this and `durable()` are false.
    EXPECT_FALSE(prefs->readOnly());
    EXPECT_EQ(ReadFile(path), "not a database");
    EXPECT_EQ(FilesStartingWith("prefs.db").size(), 1u);
    EXPECT_TRUE(Logged("cannot be moved aside"));
    EXPECT_TRUE(Logged("in memory only"));
}

// A save that fails says why, in one line, and keeps its changes for the next save.
TEST_F(SqlitePrefsTest, AFailedSaveLogsItsRealReasonOnce) {
    struct Case {
        const char* breakIt;
        const char* reason;
        const char* mendIt;
    };
    // The trigger makes inserts fail while the table stays; the second case takes the whole table
    // away. Each entry brings the SQL that undoes it.
    const Case cases[] = {
        {"CREATE TRIGGER full BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no room left'); END;",
         "no room left", "DROP TRIGGER full;"},
        {"DROP TABLE prefs;", "no such table: prefs",
         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        fs::remove(path);
        auto prefs = Open();
        ASSERT_TRUE(prefs->durable());
        const int before = LinesWith("Preferences:");
        // The file is broken only after the store has opened it, so the open succeeds and the save
        // is the first to fail.
        RunSql(path, c.breakIt);
        prefs->SetInt("Level", 6);
        EXPECT_FALSE(prefs->Save());
        EXPECT_EQ(LinesWith("Preferences:"), before + 1);
        ASSERT_FALSE(logged().lines.empty());
        const std::string& line = logged().lines.back().text;
        EXPECT_NE(line.find("saving " + path.string() + " failed: "), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        RunSql(path, c.mendIt);
        // No value is set again before this save, so the 6 read back after reopening can only come
        // from the change kept from the failed one.
        EXPECT_TRUE(prefs->Save());
        prefs.reset();
        EXPECT_EQ(Open()->GetInt("Level"), 6);
    }
}

TEST_F(SqlitePrefsTest, ForeignReasonNamesFilesThatArePlainlyNotAStore) {
    StoreWithLevelFour();
    const fs::path ours = dir / "ours.db";
    // Moved out of the way under another name, since the helper always writes at `path`.
    fs::rename(path, ours);
    std::string damagedBytes = ReadFile(ours);
    // Leaves the first page, where the marker sits, intact: a store of ours with damage is still
    // ours, not foreign.
    for (size_t i = 4096 + 8; i < damagedBytes.size(); i += 7) damagedBytes[i] = static_cast<char>(0xA5);
    WriteFile(dir / "damaged.db", damagedBytes);
    {
        // A store whose saves are still in its journal: the marker is not yet in the main file.
        auto open = SqlitePrefs::Open(dir / "live.db");
        open->SetInt("Level", 4);
        ASSERT_TRUE(open->Save());
        // Copied while the store is open, because closing it would merge the journal into the main
        // file and remove the case being tested.
        fs::copy_file(dir / "live.db", dir / "journaled.db");
        fs::copy_file(dir / "live.db-wal", dir / "journaled.db-wal");
    }
    fs::remove(dir / "live.db");
    WriteFile(dir / "empty.db", "");
    WriteFile(dir / "notes.txt", "Level 4, remember to buy soap\n");
    WriteFile(dir / "run.rec", "suds-replay 1 seed=7 scene=UI size=540x960\n0.0166667 -\n");
    RunSql(dir / "scores.db", "CREATE TABLE scores (name TEXT, points INTEGER);");
    RunSql(dir / "marked.db", "PRAGMA application_id=42; CREATE TABLE t(x);");
    RunSql(dir / "tableless.db", "CREATE TABLE t(x); DROP TABLE t;");
    struct Case {
        const char* file;
        const char* reason;  // empty: may be used (or set aside when damaged)
    };
    const Case cases[] = {
        {"missing.db", ""},
        {"empty.db", ""},
        {"ours.db", ""},
        {"journaled.db", ""},
        {"damaged.db", ""},
        {"tableless.db", ""},
        {"notes.txt", "not an SQLite database"},
        {"run.rec", "not an SQLite database"},
        {"scores.db", "tables of its own"},
        {"marked.db", "application id 42"},
        {"", "not a regular file"},  // the folder itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // An empty name stands for the folder itself, which has no bytes to read or compare.
        const fs::path file = *c.file ? dir / c.file : dir.path();
        const std::string before = *c.file ? ReadFile(file) : "";
        const std::string reason = SqlitePrefs::ForeignReason(file);
        if (*c.reason) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        } else {
            EXPECT_EQ(reason, "");
        }
        if (*c.file) {
            // Asking for the reason must leave the file as it was, byte for byte.
            EXPECT_EQ(ReadFile(file), before);
        }
    }
    EXPECT_EQ(FilesStartingWith("ours.db").size(), 1u);
    // Opened only after the loop, since a normal open may merge the journal. The 4 has to come
    // from there.
    EXPECT_EQ(SqlitePrefs::Open(dir / "journaled.db")->GetInt("Level"), 4);
}

TEST_F(SqlitePrefsTest, AnUnusablePathKeepsValuesInMemoryAndSaveReportsFailure) {
    WriteFile(dir / "file", "x");
    // The parent is a regular file, so no folder can be created under it.
    path = dir / "file" / "prefs.db";  // a folder that cannot exist
    auto prefs = Open();
    EXPECT_FALSE(prefs->durable());
    prefs->SetInt("Level", 2);
    EXPECT_EQ(prefs->GetInt("Level"), 2);
    EXPECT_FALSE(prefs->Save());
    EXPECT_EQ(ReadFile(dir / "file"), "x");
    EXPECT_TRUE(Logged("in memory only"));
}

TEST(PrefsPath, FollowsTheDataHomeRule) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // Only an absolute data home counts; unset, empty and relative ones fall back to the home
    // folder. With neither variable there is no path at all.
    const Case cases[] = {
        {"/data", "/home/u", "/data/suds/prefs.db"},
        {nullptr, "/home/u", "/home/u/.local/share/suds/prefs.db"},
        {"", "/home/u", "/home/u/.local/share/suds/prefs.db"},
        {"relative/dir", "/home/u", "/home/u/.local/share/suds/prefs.db"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(PrefsPathFrom(c.xdg, c.home), fs::path(c.expected));
    }
}

TEST(PrefsPath, DefaultReadsTheEnvironment) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Keeps a copy, because the pointer from `getenv` may no longer be valid once the variable is
    // changed.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/suds-xdg", 1);
    EXPECT_EQ(DefaultPrefsPath(), fs::path("/tmp/suds-xdg/suds/prefs.db"));
    // Unset and empty are different states of the environment, so a variable that was not there is
    // removed again.
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

// These keys get the same number in each save, so two different values in one file would mean that
// half a save got through.
const char* const kTogether[] = {"a", "b", "c", "d", "e", "f"};

// The child saves counter N into every key of kTogether at once, then reports N through the pipe.
[[noreturn]] void SaveInALoop(const fs::path& path, int reportFd) {
    // Has the kernel kill the child when its parent goes away, so an aborted test run leaves no
    // saver behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto prefs = SqlitePrefs::Open(path);
    // Goes on from the stored counter, so numbers keep rising from one attempt to the next.
    int n = prefs->GetInt("a");
    for (int i = 0; i < 1000000; ++i) {
        ++n;
        for (const char* key : kTogether) prefs->SetInt(key, n);
        // The length follows from the counter, so it can be checked later, and it varies the size
        // of a save: 4999 gives 4999 characters, 5000 gives none.
        prefs->SetString("text", std::string(static_cast<size_t>(n % 5000), 't'));
        if (!prefs->Save()) _exit(2);
        // Reports only after the save has returned true, so a number in the pipe stands for a
        // finished save.
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
    }
    _exit(0);
}

// Reads reports until `wanted` have arrived (or the pipe closes); answers the newest one.
int ReadReports(int fd, int wanted, int newest) {
    int n = 0;
    // A negative `wanted` reads until the pipe closes. If no report arrives, the `newest` passed
    // in is returned unchanged.
    for (int got = 0; wanted < 0 || got < wanted; ++got) {
        if (read(fd, &n, sizeof n) != sizeof n) break;
        newest = n;
    }
    return newest;
}

TEST(SqlitePrefsCrash, AKilledSaverLeavesAConsistentStoreAtLeastAsNewAsItsLastReport) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    int landed = 0;
    // A kill may come too late to hit a running saver, so up to 40 attempts are made to land 12.
    // They share one store, which therefore has to survive repeated kills.
    for (int attempt = 0; attempt < 40 && landed < 12; ++attempt) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveInALoop(path, fds[1]);
        }
        // The parent must give up its own write end, or the read to the end of the pipe below
        // would wait forever.
        close(fds[1]);
        // A different number of completed saves before each kill moves the kill around in the save.
        int last = ReadReports(fds[0], 1 + (attempt * 7) % 23, 0);
        // A varying amount of busy work moves the kill to a different point inside the next save.
        // Where it lands only changes which state is checked: any landing must pass.
        volatile long spin = (attempt * 7919L % 64) * 16000;
        while (spin > 0) spin = spin - 1;
        kill(pid, SIGKILL);
        last = ReadReports(fds[0], -1, last);  // reports already in the pipe were saves that finished
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // A child that ended by itself with code 0 had done all its saves, and the attempt is
        // simply not counted. Codes 2 and 3, a failed save or report, fail the test.
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saver failed: " << status;
            continue;
        }
        ++landed;
        // The first open after the kill, so it has to cope with whatever journal the saver left.
        auto prefs = SqlitePrefs::Open(path);
        ASSERT_TRUE(prefs->durable());
        EXPECT_FALSE(prefs->setAside());
        int a = prefs->GetInt("a");
        for (const char* key : kTogether) EXPECT_EQ(prefs->GetInt(key), a) << key;
        // The text was saved together with the counter, so its length must match the same number.
        EXPECT_EQ(prefs->GetString("text").size(), static_cast<size_t>(a % 5000));
        // At most the one save that finished after its report could not be sent.
        EXPECT_GE(a, last);
        EXPECT_LE(a, last + 1);
    }
    // Without a single landed kill the checks above would never have run, and the test would pass
    // for nothing.
    EXPECT_GE(landed, 1);
}

}  // namespace
}  // namespace suds::platform
