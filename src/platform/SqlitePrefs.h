// The preferences store kept in an SQLite file, and where that file lives by default.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/Prefs.h"

struct sqlite3;

namespace suds::platform {

// `$XDG_DATA_HOME/suds/prefs.db`, else `~/.local/share/suds/prefs.db`; empty when neither is known.
std::filesystem::path DefaultPrefsPath();
// The same rule on given values (null or empty means unset), so it can be checked without the environment.
std::filesystem::path PrefsPathFrom(const char* xdgDataHome, const char* home);

// Reads answer from memory at once; Save() writes every change since the previous save in one
// transaction, so a crash loses at most the unsaved changes and never leaves half a save behind.
class SqlitePrefs : public PrefsStore {
public:
    struct OpenOptions {
        // Load the store without ever writing to its folder, as happens on its own when the folder
        // or the file cannot be written (or the disk is full); every Save() then reports false.
        bool readOnly = false;
    };

    // Never fails: a damaged or foreign file is set aside and replaced by a fresh store; a store
    // that cannot be written is read and played with, unsaved; when no file can be used at all the
    // store still works, in memory only. Either way it says once that nothing will be saved.
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& path, const OpenOptions& options);
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& path) { return Open(path, {}); }

    // Why the file at `path` is plainly not a preferences store of this game (a text file, a
    // recording, another program's database); empty when it is missing, empty, or a store of ours,
    // damaged or not. Only reads the file.
    static std::string ForeignReason(const std::filesystem::path& path);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    int GetInt(const std::string& key, int def = 0) const override;
    float GetFloat(const std::string& key, float def = 0.f) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetInt(const std::string& key, int value) override { Set(key, value); }
    void SetFloat(const std::string& key, float value) override { Set(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Set(key, value); }
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // True when saves reach a file.
    bool durable() const { return db_ != nullptr; }
    // True when the values came from a file that this run cannot write.
    bool readOnly() const { return readOnly_; }
    const std::filesystem::path& path() const { return path_; }
    // Every key with its value as the game sees it now, saved or not (for the run's digest).
    const std::map<std::string, PrefValue>& values() const { return values_; }
    // The file a damaged or foreign store was moved to while opening, if any.
    const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

protected:
    bool Commit() override;

private:
    explicit SqlitePrefs(std::filesystem::path path) : path_(std::move(path)) {}
    void Set(const std::string& key, PrefValue value);
    // Whether the journal companions were there before opening began.
    struct Companions {
        bool wal = false;
        bool shm = false;
    };
    bool OpenFile(bool forceReadOnly);
    // Inspects the file; a final answer, or nothing to go on and open it for saving (`ours` when
    // it holds a store to load rather than nothing).
    std::optional<bool> OpenExisting(const std::string& notWritable, const Companions& before, bool& ours);
    bool OpenForSaving(bool existingStore, const Companions& before);
    bool ReadInstead(const std::string& why, const Companions& before);
    bool LoadReadOnly(sqlite3* reader, const std::string& why);
    std::string WriteChanges();  // the reason of a failure, empty on success

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, PrefValue> values_;
    std::set<std::string> changed_;  // keys set or deleted since the last save
    bool clearAll_ = false;          // DeleteAll since the last save
    bool readOnly_ = false;
    std::optional<std::filesystem::path> setAside_;
};

}  // namespace suds::platform
