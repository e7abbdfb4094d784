// Fuzz target: the browser's preferences store opening whatever text the page's storage holds.
#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/BrowserPrefs.h"

namespace {

using suds::platform::BrowserPrefs;

// The page's localStorage, as a map.
class MapStorage : public suds::platform::BrowserStorage {
public:
    std::map<std::string, std::string> items;
    std::optional<std::string> Read(const std::string& key) override {
        auto it = items.find(key);
        return it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Write(const std::string& key, const std::string& value, std::string&) override {
        items[key] = value;
        return true;
    }
    void Remove(const std::string& key) override { items.erase(key); }
};

// Equal values, floats by their bits (a stored NaN is kept as it was).
bool SameValues(const suds::MemoryPrefs& a, const suds::MemoryPrefs& b) {
    if (a.Values().size() != b.Values().size()) return false;
    for (const auto& [key, value] : a.Values()) {
        auto it = b.Values().find(key);
        if (it == b.Values().end() || it->second.index() != value.index()) return false;
        if (const float* f = std::get_if<float>(&value)) {
            if (std::bit_cast<uint32_t>(*f) != std::bit_cast<uint32_t>(std::get<float>(it->second)))
                return false;
        } else if (value != it->second) {
            return false;
        }
    }
    return true;
}

// The stored text's own check: the input as its body lines, so the line reader is reached.
std::string Signed(std::string_view lines) {
    std::string body = "suds-prefs 1\n" + std::string(lines);
    if (!body.empty() && body.back() != '\n') body += '\n';
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : body) h = (h ^ c) * 1099511628211ull;
    char end[40];
    std::snprintf(end, sizeof end, "end %016" PRIx64 "\n", h);
    return body + end;
}

// Opens `text` as the stored item: a store always comes back; a text it cannot read is kept aside
// whole and play starts empty; what it reads saves and reopens to the same values.
void OpenStored(const std::string& text) {
    MapStorage storage;
    storage.items[BrowserPrefs::kDefaultKey] = text;
    auto prefs = BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, [] { return std::string("T"); });
    suds::fuzz::Require(prefs != nullptr, "Open never fails");
    if (!prefs->setAsideKey().empty()) {
        suds::fuzz::Require(prefs->Values().empty(), "a damaged store starts empty");
        suds::fuzz::Require(storage.items[prefs->setAsideKey()] == text, "the damaged text is kept whole");
        suds::fuzz::Require(storage.items.count(BrowserPrefs::kDefaultKey) == 0, "and moved out of the way");
    }
    prefs->SetInt("Level", 7);
    suds::fuzz::Require(prefs->Save(), "a save to a working storage succeeds");
    auto reopened = BrowserPrefs::Open(storage);
    suds::fuzz::Require(reopened->setAsideKey().empty(), "a saved store reads back");
    suds::fuzz::Require(SameValues(*prefs, *reopened), "a saved store reads back to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    suds::fuzz::QuietEngine();
    const std::string_view text = suds::fuzz::AsText(data, size);
    OpenStored(std::string(text));
    OpenStored(Signed(text));

    // Any keys and values, made of the input's bytes, encode and decode to themselves.
    suds::MemoryPrefs values;
    for (size_t at = 0; at + 2 <= size;) {
        const size_t keyLength = std::min<size_t>(data[at] % 8, size - at - 2);
        const std::string key(text.substr(at + 2, keyLength));
        const size_t rest = at + 2 + keyLength;
        uint32_t bits = 0;
        for (size_t i = 0; i < 4 && rest + i < size; ++i) bits = bits << 8 | data[rest + i];
        switch (data[at + 1] % 3) {
            case 0:
                values.SetInt(key, static_cast<int>(bits));
                break;
            case 1:
                values.SetFloat(key, std::bit_cast<float>(bits));
                break;
            default:
                values.SetString(key, std::string(text.substr(rest, std::min<size_t>(4, size - rest))));
        }
        at = rest + 4;
    }
    suds::MemoryPrefs back;
    suds::fuzz::Require(BrowserPrefs::Decode(BrowserPrefs::Encode(values), back), "an encoded store decodes");
    suds::fuzz::Require(SameValues(values, back), "an encoded store decodes to the same values");
    return 0;
}
