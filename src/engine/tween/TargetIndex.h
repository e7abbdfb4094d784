// TargetIndex: the first tween slot of every tween target, in a flat table (not for game code).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace suds {

// Open addressing with linear probing; a null key marks an empty entry. Kept flat so that the
// bounce pattern (kill a target's tweens, start new ones) allocates nothing once the table is big
// enough.
class TargetIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t Find(const void* key) const {
        if (entries_.empty()) return kNone;
        for (size_t i = Home(key);; i = Next(i)) {
            if (entries_[i].key == key) return entries_[i].slot;
            if (!entries_[i].key) return kNone;
        }
    }

    // Inserts the key or replaces its slot.
    void Set(const void* key, uint32_t slot) {
        if ((count_ + 1) * 2 > entries_.size()) Grow();
        size_t i = Home(key);
        while (entries_[i].key && entries_[i].key != key) i = Next(i);
        if (!entries_[i].key) ++count_;
        entries_[i] = {key, slot};
    }

    void Erase(const void* key) {
        if (entries_.empty()) return;
        size_t i = Home(key);
        while (entries_[i].key != key) {
            if (!entries_[i].key) return;
            i = Next(i);
        }
        // Backward shift: pull later entries of the probe run into the hole so lookups never
        // stop early at it.
        for (size_t j = Next(i); entries_[j].key; j = Next(j)) {
            const size_t home = Home(entries_[j].key);
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            entries_[i] = entries_[j];
            i = j;
        }
        entries_[i] = {};
        --count_;
    }

    void Clear() {
        entries_.clear();
        count_ = 0;
    }
    size_t size() const { return count_; }

private:
    struct Entry {
        const void* key = nullptr;
        uint32_t slot = kNone;
    };

    size_t Home(const void* key) const {
        // Fibonacci hashing: object addresses share their low bits, the product's high bits don't.
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & (entries_.size() - 1);
    }
    size_t Next(size_t i) const { return (i + 1) & (entries_.size() - 1); }

    void Grow() {
        std::vector<Entry> old = std::move(entries_);
        entries_.assign(old.empty() ? 64 : old.size() * 2, Entry{});
        count_ = 0;
        for (const Entry& e : old)
            if (e.key) Set(e.key, e.slot);
    }

    std::vector<Entry> entries_;
    size_t count_ = 0;
};

}  // namespace suds
