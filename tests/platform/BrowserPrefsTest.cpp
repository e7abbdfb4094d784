// The browser's preferences store over a map standing in for localStorage.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "platform/BrowserPrefs.h"

namespace {

using suds::platform::BrowserPrefs;

// Plays the browser's storage with a map that the test owns, so a reload is just a second Open on
// the same object. The tests save through one BrowserPrefs, open another over the same map and
// key, and compare what comes back. While full is set each Write fails, but Read and Remove go on
// working. Since items is public, a test can also plant damaged text and look at what is left
// under a key.
struct MapStorage : suds::platform::BrowserStorage {
    std::map<std::string, std::string> items;
    bool full = false;
    std::optional<std::string> Read(const std::string& key) override {
        auto it = items.find(key);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }
    bool Write(const std::string& key, const std::string& value, std::string& error) override {
        // The refusal comes before the map is touched, so a failed write leaves the old text under
        // the key.
        if (full) {
            error = "QuotaExceededError";
            return false;
        }
        items[key] = value;
        return true;
    }
    void Remove(const std::string& key) override { items.erase(key); }
};

// A constant time stamp makes the name of a set-aside key predictable, so the damage test can
// compare the whole key.
std::string Fixed() {
    return "20261223T160000Z";
}

TEST(BrowserPrefs, EveryValueComesBackExactlyAfterAReload) {
    MapStorage storage;
    {
        auto prefs = BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, Fixed);
        prefs->SetInt("level", 7);
        prefs->SetInt("min", std::numeric_limits<int>::min());
        prefs->SetFloat("money", 0.1f);
        // The smallest positive float would come back as zero if the text form rounded it.
        prefs->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        prefs->SetFloat("negzero", -0.f);
        prefs->SetString("name", "two words\nand a % sign, \xc3\xa9");
        prefs->SetString("empty", "");
        prefs->SetString("key with spaces", "%");
        ASSERT_TRUE(prefs->Save());
    }
    auto again = BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, Fixed);
    EXPECT_EQ(again->GetInt("level"), 7);
    EXPECT_EQ(again->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(again->GetFloat("money"), 0.1f);
    EXPECT_EQ(again->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    // -0.f compares equal to 0.f, so an equality check would miss a lost sign; signbit sees it.
    EXPECT_TRUE(std::signbit(again->GetFloat("negzero")));
    EXPECT_EQ(again->GetString("name"), "two words\nand a % sign, \xc3\xa9");
    EXPECT_TRUE(again->HasKey("empty"));
    EXPECT_EQ(again->GetString("empty", "x"), "");
    EXPECT_EQ(again->GetString("key with spaces"), "%");
    // An int stays an int: read as a float it answers the default.
    EXPECT_EQ(again->GetFloat("level", -1.f), -1.f);
    EXPECT_TRUE(again->setAsideKey().empty());
}

TEST(BrowserPrefs, AFailedSaveLeavesTheLastSavedValuesAndTheNextSaveTriesAgain) {
    MapStorage storage;
    auto prefs = BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, Fixed);
    prefs->SetInt("level", 1);
    ASSERT_TRUE(prefs->Save());
    storage.full = true;
    prefs->SetInt("level", 2);
    prefs->SetString("extra", "x");
    EXPECT_FALSE(prefs->Save());
    // Nothing of the failed save is in storage: the old text is whole.
    EXPECT_EQ(BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, Fixed)->GetInt("level"), 1);
    EXPECT_FALSE(BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, Fixed)->HasKey("extra"));
    storage.full = false;
    // No value is set again before this save, so it succeeds with level 2 only if the failed save
    // kept its changes pending.
    EXPECT_TRUE(prefs->Save());
    auto reloaded = BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, Fixed);
    EXPECT_EQ(reloaded->GetInt("level"), 2);
    EXPECT_EQ(reloaded->GetString("extra"), "x");
}

TEST(BrowserPrefs, DamagedTextIsSetAsideAndTheGameStartsFromDefaults) {
    MapStorage good;
    {
        auto prefs = BrowserPrefs::Open(good, BrowserPrefs::kDefaultKey, Fixed);
        prefs->SetInt("level", 5);
        prefs->SetString("name", "a");
        prefs->Save();
    }
    const std::string text = good.items[BrowserPrefs::kDefaultKey];
    std::string flipped = text;
    // Index 8 from the l lies three characters past the end of the five-letter key. Flipping the
    // lowest bit turns a 5 (0x35) into a 4 (0x34), which still reads as a number.
    flipped[flipped.find("level") + 8] ^= 1;  // one changed digit
    const std::string damaged[] = {
        text.substr(0, text.size() / 2),  // cut short
        flipped,
        "{\"level\": 5}",  // another program's text
        "",
        "suds-prefs 1\nend 0000000000000000\n",
    };
    for (const std::string& d : damaged) {
        // Each text gets its own storage, because the fixed stamp gives the same set-aside key
        // every time.
        MapStorage storage;
        storage.items[BrowserPrefs::kDefaultKey] = d;
        auto prefs = BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, Fixed);
        EXPECT_FALSE(prefs->HasKey("level")) << d;
        EXPECT_EQ(prefs->setAsideKey(), "suds.prefs.damaged-20261223T160000Z") << d;
        EXPECT_EQ(storage.items[prefs->setAsideKey()], d);
        // This asks with contains because operator[] would create the missing key.
        EXPECT_FALSE(storage.items.contains(BrowserPrefs::kDefaultKey)) << d;
        // Play goes on and saves as usual.
        prefs->SetInt("level", 1);
        EXPECT_TRUE(prefs->Save());
        EXPECT_EQ(BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, Fixed)->GetInt("level"), 1);
    }
}

TEST(BrowserPrefs, AStoreWithNoRoomToSetDamageAsideStillStartsFromDefaults) {
    MapStorage storage;
    storage.items[BrowserPrefs::kDefaultKey] = "garbage";
    storage.full = true;
    auto prefs = BrowserPrefs::Open(storage, BrowserPrefs::kDefaultKey, Fixed);
    EXPECT_TRUE(prefs->Values().empty());
    // With no room for a copy the original stays under its own key, and the empty set-aside key
    // tells the caller that nothing was moved.
    EXPECT_TRUE(prefs->setAsideKey().empty());
    EXPECT_EQ(storage.items[BrowserPrefs::kDefaultKey], "garbage");
}

}  // namespace
