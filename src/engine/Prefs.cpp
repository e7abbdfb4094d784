// Saving in batches, and the in-memory preferences.
#include "engine/Prefs.h"

namespace suds {

bool PrefsStore::Save() {
    if (batchDepth_ == 0) return Commit();
    savePending_ = true;
    return true;
}

PrefsStore::Batch::~Batch() {
    if (--store_.batchDepth_ > 0 || !store_.savePending_) return;
    store_.savePending_ = false;
    store_.Commit();  // a failure has been logged by the store; its changes stay pending
}

int MemoryPrefs::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}

float MemoryPrefs::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string MemoryPrefs::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

}  // namespace suds
