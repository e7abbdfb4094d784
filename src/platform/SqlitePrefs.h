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
    // Never fails: a damaged or foreign file is set aside and replaced by a fresh store; when no
    // file can be used at all the store still works, in memory only, and every Save() reports false.
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& path);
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
    bool Save() override;

    // True when saves reach a file.
    bool durable() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    // Every key with its value as the game sees it now, saved or not (for the run's digest).
    const std::map<std::string, PrefValue>& values() const { return values_; }
    // The file a damaged or foreign store was moved to while opening, if any.
    const std::optional<std::filesystem::path>& setAside() const { return setAside_; }

private:
    explicit SqlitePrefs(std::filesystem::path path) : path_(std::move(path)) {}
    void Set(const std::string& key, PrefValue value);
    bool OpenFile();
    bool WriteChanges();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, PrefValue> values_;
    std::set<std::string> changed_;  // keys set or deleted since the last save
    bool clearAll_ = false;          // DeleteAll since the last save
    std::optional<std::filesystem::path> setAside_;
};

}  // namespace suds::platform
