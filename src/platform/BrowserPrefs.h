// Preferences kept in the browser's storage: every value in one stored text under one key, so a save
// is one write that happens whole or not at all. The storage itself is behind BrowserStorage, which
// the web front end binds to the page's localStorage and tests bind to a map.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Prefs.h"

namespace suds::platform {

// A string-to-string store where one Write replaces one item whole (the page's localStorage).
class BrowserStorage {
public:
    virtual ~BrowserStorage() = default;
    virtual std::optional<std::string> Read(const std::string& key) = 0;
    // False, with the reason, when the item could not be written (a full or forbidden storage); the
    // item then holds what it held before.
    virtual bool Write(const std::string& key, const std::string& value, std::string& error) = 0;
    virtual void Remove(const std::string& key) = 0;
};

// Holds the values in memory (as MemoryPrefs, which the state digest lists) and writes them on Save.
class BrowserPrefs : public MemoryPrefs {
public:
    static constexpr const char* kDefaultKey = "suds.prefs";

    // Reads the stored text under `key`. A stored text that is damaged (cut short, edited, another
    // program's) is set aside under "<key>.damaged-<UTC time>" and the game starts from first-run
    // defaults, saying so in the log. `now` gives the UTC time text (tests pass a fixed one).
    static std::unique_ptr<BrowserPrefs> Open(BrowserStorage& storage, std::string key = kDefaultKey,
                                              std::function<std::string()> now = {});

    // The stored text of `values`, and back; nothing when `text` is not a whole stored text.
    static std::string Encode(const MemoryPrefs& values);
    static bool Decode(const std::string& text, MemoryPrefs& into);

    // The key the damaged text was moved to by Open, or empty.
    const std::string& setAsideKey() const { return setAside_; }

protected:
    // One write of every value; false (the reason logged once until a save works again) when the
    // storage refused it, and the next Save tries again.
    bool Commit() override;

private:
    BrowserPrefs(BrowserStorage& storage, std::string key) : storage_(storage), key_(std::move(key)) {}
    BrowserStorage& storage_;
    std::string key_;
    std::string setAside_;
    bool failing_ = false;
};

}  // namespace suds::platform
