// The key-value preferences store the game saves its progress in, and an in-memory backend.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace suds {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;
    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    virtual float GetFloat(const std::string& key, float def = 0.f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change so far durable; false (and a log line) when that failed. While a Batch is
    // open the save waits for the batch's end, and this answers true.
    bool Save();

    // Folds every Save requested while it is open into one save when the outermost batch closes,
    // so that changes that belong together (a payment and what it buys) become durable together
    // or not at all. A batch in which nobody asked for a save saves nothing.
    class Batch {
    public:
        explicit Batch(PrefsStore& store) : store_(store) { ++store_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefsStore& store_;
    };

    // True while a batch holds back the saves.
    bool batching() const { return batchDepth_ > 0; }

protected:
    // Writes every change since the previous commit as one all-or-nothing save.
    virtual bool Commit() = 0;

private:
    int batchDepth_ = 0;
    bool savePending_ = false;
};

using PrefValue = std::variant<int, float, std::string>;

// Holds values in memory; a read of a key stored under another type answers the default.
class MemoryPrefs : public PrefsStore {
public:
    int GetInt(const std::string& key, int def = 0) const override;
    float GetFloat(const std::string& key, float def = 0.f) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetInt(const std::string& key, int value) override { values_[key] = value; }
    void SetFloat(const std::string& key, float value) override { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }

    const std::map<std::string, PrefValue>& Values() const { return values_; }
    // How many saves were made (a batch counts once).
    int saveCount = 0;

protected:
    bool Commit() override {
        ++saveCount;
        return true;
    }

private:
    std::map<std::string, PrefValue> values_;
};

}  // namespace suds
