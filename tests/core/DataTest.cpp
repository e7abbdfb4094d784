// Persisted keys: the first-run initialisation, the stored bool and the pair-of-floats encoding.
#include <gtest/gtest.h>

#include <limits>

#include "core/CoreFixture.h"
#include "core/Data.h"
#include "core/FloatPairCodec.h"

namespace suds::test {
namespace {

// Remembers the order in which keys are written.
class OrderPrefs : public MemoryPrefs {
public:
    // Notes the key first and then stores the value as usual, so a test can check both the order
    // and the contents. The two setters below work the same way.
    void SetInt(const std::string& k, int v) override {
        Note(k);
        MemoryPrefs::SetInt(k, v);
    }
    void SetFloat(const std::string& k, float v) override {
        Note(k);
        MemoryPrefs::SetFloat(k, v);
    }
    void SetString(const std::string& k, const std::string& v) override {
        Note(k);
        MemoryPrefs::SetString(k, v);
    }
    std::vector<std::string> order;

private:
    void Note(const std::string& k) { order.push_back(k); }
};

// Apart from the controller start-up test, the tests here call Data and FloatPairCodec directly
// and open no scene themselves.
class DataTest : public CoreFixture {};

TEST_F(DataTest, FirstRunWritesEveryDefaultInOrderWithVersionLast) {
    auto store = std::make_unique<OrderPrefs>();
    // Taken before the move: the engine owns the store afterwards, and this reference stays usable
    // as long as the engine keeps it.
    OrderPrefs& p = *store;
    engine->SetPrefs(std::move(store));
    total->Value = 250;
    gemTotal->Value = 9;

    Data::InitializePrefs(upgrades, total, gemTotal);

    // Version is written last because its presence marks the store as initialised; a first run cut
    // short would leave no version and start over. Each upgrade adds its level and then its
    // amount, in the order of the upgrade list.
    std::vector<std::string> expected{"TotalCurrency",
                                      "SessionCurrency",
                                      "GemTotalCurrency",
                                      "HighscoreZPos",
                                      "Tutorial",
                                      "FillTutorial",
                                      "Level",
                                      "DrawerCount",
                                      "GlassCount0",
                                      "GlassCount1",
                                      "GlassCount2",
                                      "GlassCount3",
                                      "SoapIndex",
                                      "DispenserIndex",
                                      "PlateCount",
                                      "KnifeIndex",
                                      "Vibration",
                                      "Sound",
                                      "HighestScore",
                                      "CutRateLevel",
                                      "CutRateAmount",
                                      "KnifeLevelLevel",
                                      "KnifeLevelAmount",
                                      "IncomeLevel",
                                      "IncomeAmount",
                                      "AppTrackingTransparencyShown",
                                      "Version"};
    EXPECT_EQ(p.order, expected);
    EXPECT_EQ(p.GetFloat("TotalCurrency"), 250);
    // The default of -1 tells a stored 0 from an absent key. Gems start at 0 even though the
    // variable held 9, whereas the money total does take over its variable's 250.
    EXPECT_EQ(p.GetFloat("GemTotalCurrency", -1), 0);
    EXPECT_EQ(p.GetInt("Level"), 1);
    EXPECT_EQ(p.GetString("Sound"), "Enabled");
    EXPECT_EQ(p.GetString("Vibration"), "Enabled");
    EXPECT_EQ(p.GetString("DrawerCount", "x"), "");
    EXPECT_EQ(p.GetInt("CutRateLevel"), 1);
    EXPECT_EQ(p.GetFloat("CutRateAmount"), 1.5f);
    EXPECT_EQ(p.GetInt("AppTrackingTransparencyShown", -1), 0);
    EXPECT_EQ(p.GetFloat("Version"), 1.f);
    // All the defaults go out with a single save.
    EXPECT_EQ(p.saveCount, 1);
}

TEST_F(DataTest, SecondStartWritesNothingButAVersionBelowOneStartsOver) {
    struct Case {
        float version;
        int levelAfter;
        float moneyAfter;
    };
    // Versions 1 and 2 leave the stored level 7 and the money 42 alone. Version 0.5 is below one,
    // so the level goes back to 1 and the money to the variable's 250.
    for (Case c : {Case{1.f, 7, 42.f}, Case{2.f, 7, 42.f}, Case{0.5f, 1, 250.f}}) {
        SCOPED_TRACE(c.version);
        // Empties the store, so the defaults written in one round can't be mistaken for those of
        // the next.
        prefs().DeleteAll();
        prefs().SetFloat(Data::Version, c.version);
        prefs().SetInt(Data::Level, 7);
        prefs().SetFloat(Data::TotalCurrency, 42);
        total->Value = 250;
        Data::InitializePrefs(upgrades, total, gemTotal);
        EXPECT_EQ(prefs().GetInt(Data::Level), c.levelAfter);
        EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency), c.moneyAfter);
    }
}

TEST_F(DataTest, TheFirstControllerStartInitialisesAFreshStore) {
    // Has to be set before the scene opens, since the controller copies it into the store during
    // its start-up.
    total->Value = 80;
    Open("Level 1");
    EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency), 80);
    EXPECT_EQ(prefs().GetFloat(Data::Version), 1.f);
    EXPECT_EQ(prefs().GetFloat("IncomeAmount"), 3);
}

TEST_F(DataTest, EmptyOrSharedUpgradeNames) {
    Data::InitializePrefs({}, total, gemTotal);
    EXPECT_EQ(prefs().GetFloat(Data::Version), 1.f);
    EXPECT_EQ(prefs().GetInt(Data::Level), 1);

    prefs().DeleteAll();
    // A copy keeps the name "CutRate", so both upgrades write the same keys and the later one
    // wins: 9 replaces 1.5.
    auto again = std::make_shared<UpgradeVariable>(*upgrades[0]);
    again->InitialValue = 9;
    // The null entry is logged with its index and skipped, and the upgrade after it is still
    // written. Null totals are allowed too and store 0.
    Data::InitializePrefs({upgrades[0], nullptr, again}, nullptr, nullptr);
    EXPECT_EQ(prefs().GetFloat("CutRateAmount"), 9);
    EXPECT_EQ(prefs().GetFloat(Data::TotalCurrency, -1), 0);
    EXPECT_TRUE(Logged("upgrade 1 is missing"));
}

TEST_F(DataTest, StoredBoolIsTrueOnlyForOne) {
    EXPECT_TRUE(Data::GetBool("Flag", true));
    // The default is true throughout, so a false result can only come from the stored number.
    for (auto [stored, expected] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        prefs().SetInt("Flag", stored);
        EXPECT_EQ(Data::GetBool("Flag", true), expected) << stored;
    }
    Data::SetBool("Flag", true);
    EXPECT_EQ(prefs().GetInt("Flag"), 1);
}

// A stored level play cannot reach reads as the default, said once: the key is mended at once.
TEST_F(DataTest, AStoredLevelOutsideItsRangeReadsAsTheDefaultWithOneLogLine) {
    struct Case {
        int stored;
        int read;
    };
    const Case cases[] = {
        {1, 1},
        {4, 4},
        {Data::HighestStoredLevel, Data::HighestStoredLevel},
        {Data::HighestStoredLevel + 1, 1},
        {std::numeric_limits<int>::max(), 1},
        {0, 1},
        {-5, 1},
        {std::numeric_limits<int>::min(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().SetInt(Data::Level, c.stored);
        const std::string line = "the stored Level " + std::to_string(c.stored) + " is outside 1 to 100000";
        // The first read puts the key right, so the next two find a good value and have nothing to
        // log.
        for (int read = 0; read < 3; ++read) EXPECT_EQ(Data::GetLevel(), c.read);
        EXPECT_EQ(prefs().GetInt(Data::Level), c.read);
        // Each bad value is different and appears in its line, so a line from an earlier case
        // can't match here.
        EXPECT_EQ(Logged(line), c.stored != c.read);
    }
    int lines = 0;
    for (const auto& l : logged().lines) lines += l.text.find("the stored Level") != std::string::npos;
    EXPECT_EQ(lines, 5);  // one per bad value, however often it is read
    EXPECT_FALSE(prefs().HasKey("Missing"));
    // Reading an absent key returns the default without a complaint and, as the next check shows,
    // without creating the key.
    EXPECT_EQ(Data::GetStoredInt("Missing", 3, 1, 5), 3);
    EXPECT_FALSE(prefs().HasKey("Missing"));
}

TEST_F(DataTest, FloatPairRoundTripsThroughBase64OfKindByteAndLittleEndianFloats) {
    // {0, 1.0f = 00 00 80 3F, -2.5f = 00 00 20 C0}
    EXPECT_EQ(FloatPairCodec::Encode({1.f, -2.5f}), "AAAAgD8AACDA");
    // The bytes of the floats are stored, not their decimal text, so even 123.456 must come back
    // exactly equal.
    for (Vec2 v : {Vec2{0, 0}, Vec2{3, 1}, Vec2{-0.125f, 1e30f}, Vec2{123.456f, 7.f}}) {
        FloatPairCodec::Write("Holder", v);
        // The default {9, 9} is none of the written pairs, so a read that fell back to it would be
        // noticed.
        EXPECT_EQ(FloatPairCodec::Read("Holder", {9, 9}), v);
    }
}

TEST_F(DataTest, FloatPairReadsShortEntriesAsZeroAndMissingOrDamagedOnesAsTheDefault) {
    EXPECT_EQ(FloatPairCodec::Read("Missing", {4, 5}), Vec2(4, 5));
    prefs().SetString("Short", "AAAAgD8=");  // kind byte and one float
    // The first float in the entry is a readable 1.0, but a short entry counts as zero as a whole
    // and is not filled in halfway.
    EXPECT_EQ(FloatPairCodec::Read("Short", {4, 5}), Vec2(0, 0));
    prefs().SetString("Empty", "");
    EXPECT_EQ(FloatPairCodec::Read("Empty", {4, 5}), Vec2(0, 0));
    // Three kinds of damage: characters outside the Base64 alphabet, a first byte of 1 where 0 is
    // expected, and a text of 11 characters, which is no multiple of four.
    for (const char* bad : {"not base64!", "AQAAgD8AACDA", "AAAAgD8AACD"}) {
        SCOPED_TRACE(bad);
        prefs().SetString("Bad", bad);
        EXPECT_EQ(FloatPairCodec::Read("Bad", {4, 5}), Vec2(4, 5));
    }
    EXPECT_TRUE(Logged("Stored pair \"Bad\" is damaged"));
}

}  // namespace
}  // namespace suds::test
