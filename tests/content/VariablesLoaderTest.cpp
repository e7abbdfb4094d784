// Variables file: the shipped data loads, and a bad file is refused with its name and field.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "content/VariablesLoader.h"
#include "testkit/SceneFixture.h"

namespace suds::test {
namespace {

// Adds nothing to SceneFixture; the tests take their log queries, Logged and logged(), from it.
class VariablesLoaderTest : public SceneFixture {};

TEST_F(VariablesLoaderTest, TheShippedFileLoadsAndMatchesTheBuiltInDefaults) {
    VariableStore shipped = VariablesLoader::LoadDefault();
    // Load replaces a refused file with the built-in defaults, and against those the comparisons
    // below would match by themselves. The log has to show that no refusal took place.
    EXPECT_FALSE(Logged("refused"));
    VariableStore builtIn = VariablesLoader::Defaults();
    // Stops the test here if the list is too short, because upgrades[2] is read below.
    ASSERT_GE(shipped.upgrades.size(), 3u);
    EXPECT_EQ(shipped.upgrades.size(), builtIn.upgrades.size());
    // The game controller reads the income key from the asset's name: it must be the upgrade's.
    EXPECT_EQ(shipped.upgrades[2]->name, shipped.upgrades[2]->UpgradeName);
    EXPECT_EQ(shipped.instagramAccount, builtIn.instagramAccount);
    for (const char* name : {"sessionCurrency", "gemSessionCurrency", "totalCurrency", "gemTotalCurrency"}) {
        // Checked before indexing, since operator[] on a standard map adds an empty entry for a
        // missing key, and that entry would then be dereferenced.
        ASSERT_TRUE(shipped.floats.count(name)) << name;
        EXPECT_EQ(shipped.floats[name]->Value, builtIn.floats[name]->Value) << name;
    }
}

// One small entry per section. Only "speed" carries an Id, so the other entries also show that it
// may be left out. The upgrade's name and UpgradeName differ on purpose, to tell which of them the
// lookup uses.
TEST_F(VariablesLoaderTest, ReadsEveryAssetClass) {
    std::string error;
    auto store = VariablesLoader::Parse(R"({
        "FloatVariable": {"speed": {"Id": 3, "Value": 4.5}},
        "IntVariable": {"count": {"Value": -2}},
        "BoolVariable": {"flag": {"Value": true}},
        "StringVariable": {"title": {"Value": "Suds"}},
        "ClampVariable": {"limits": {"MaxValue": -1, "MinValue": 1}},
        "FloatListVariable": {"steps": {"Value": [0.5, 1]}},
        "IntListVariable": {"ids": {"Value": [1, 2, 3]}},
        "Materials": {"soap": {"key": "blue", "value": 2}},
        "UpgradeVariable": [{"name": "IncomeAsset", "UpgradeName": "Income", "UpgradeMaxLevel": -1,
            "InitialPrice": 10, "InitialValue": 1, "valueIncreasePerLevel": 1, "upgradePrices": [],
            "increasePerLevel": 2, "increaseOfIncrease": 0.5}],
        "settings": {"instagramAccount": "studio_1", "soapColors": [[1, 0, 0], [0, 0.5, 1]]}
    })",
                                        "test.json", &error);
    // Ends the test on a refusal, before the result is dereferenced.
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->floats["speed"]->Id, 3);
    // 4.5 and the other fractions compared here are exact in binary, so plain equality holds for
    // floats.
    EXPECT_EQ(store->floats["speed"]->Value, 4.5f);
    // The name is not a field of the entry: it comes from the entry's key in the section.
    EXPECT_EQ(store->floats["speed"]->name, "speed");
    EXPECT_EQ(store->ints["count"]->Value, -2);
    EXPECT_TRUE(store->bools["flag"]->Value);
    EXPECT_EQ(store->strings["title"]->Value, "Suds");
    EXPECT_EQ(store->clamps["limits"]->MaxValue, -1);  // nothing orders the two limits
    EXPECT_EQ(store->floatLists["steps"]->Value, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(store->intLists["ids"]->Value, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(store->materials["soap"]->pair, (std::pair<std::string, int>{"blue", 2}));
    ASSERT_EQ(store->upgrades.size(), 1u);
    EXPECT_EQ(store->upgrades[0]->name, "IncomeAsset");
    // The lookup goes by name, "IncomeAsset", and not by UpgradeName, "Income". It returns the
    // stored asset itself.
    EXPECT_EQ(store->Upgrade("IncomeAsset"), store->upgrades[0]);
    EXPECT_EQ(store->instagramAccount, "studio_1");
    ASSERT_EQ(store->soapColors.size(), 2u);
    EXPECT_EQ(store->soapColors[1].g, 0.5f);
    // The file gives three numbers per colour, [0, 0.5, 1] for this one, and the loader fills in
    // an alpha of 1.
    EXPECT_EQ(store->soapColors[1].a, 1.f);
}

// Some messages are given from the file name on and others only from the field on, so they are
// searched for anywhere in the error. "Vaule" appears twice: alone, it is reported as a missing
// Value; beside a good Value, as an unknown field. A missing field is therefore reported ahead of
// an unknown one.
TEST_F(VariablesLoaderTest, BadDataIsRefusedNamingTheFieldAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The first element names its type so that the compiler can deduce the list's type; the rest
    // can then be plain braces. 1e300 is valid JSON and fits a double, but is far beyond the
    // largest float, about 3.4e38.
    for (Case c : {
             Case{"{", "bad.json: line 1, column 2: not valid JSON"},
             {"[]", "bad.json: field \"(top level)\": expected an object"},
             {R"({"FloatVariable": {"speed": {"Value": "fast"}}})",
              "bad.json: field \"FloatVariable.speed.Value\": expected a number"},
             {R"({"FloatVariable": {"speed": {"Vaule": 1}}})",
              "bad.json: field \"FloatVariable.speed.Value\": expected to be present"},
             {R"({"FloatVariable": {"speed": {"Value": 1, "Vaule": 1}}})",
              "bad.json: field \"FloatVariable.speed.Vaule\": expected no such field"},
             {R"({"FloatVariable": {"speed": {"Value": 1e300}}})",
              "expected a number within the float range"},
             {R"({"IntVariable": {"n": {"Value": 1.5}}})",
              "field \"IntVariable.n.Value\": expected a whole number"},
             {R"({"Floats": {}})", "field \"Floats\": expected a known section"},
             {R"({"IntListVariable": {"ids": {"Value": [1, "2"]}}})",
              "field \"IntListVariable.ids.Value[1]\""},
             {R"({"UpgradeVariable": [{"UpgradeName": "A", "UpgradeMaxLevel": 0, "InitialPrice": 1,
                "InitialValue": 1, "valueIncreasePerLevel": 1, "upgradePrices": [], "increasePerLevel": 1,
                "increaseOfIncrease": 1}]})",
              "field \"UpgradeVariable[0].UpgradeMaxLevel\": expected -1 (no limit) or a level of 1 or more"},
             {R"({"UpgradeVariable": [{"UpgradeName": "A", "UpgradeMaxLevel": 3, "InitialPrice": 1,
                "InitialValue": 1, "valueIncreasePerLevel": 1, "upgradePrices": [5, -1], "increasePerLevel": 1,
                "increaseOfIncrease": 1}]})",
              "field \"UpgradeVariable[0].upgradePrices[1]\": expected a price of 0 or more"},
             {R"({"settings": {"instagramAccount": 7}})",
              "field \"settings.instagramAccount\": expected a string"},
             {R"({"settings": {"instagramAccount": "a", "soapColors": []}})",
              "field \"settings.soapColors\": expected a list of 1 to 32 colours"},
             {R"({"settings": {"instagramAccount": "a", "soapColors": [[1, 1, 1], [0.5, 2, 0]]}})",
              "field \"settings.soapColors[1][1]\": expected a number from 0 to 1"},
         }) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(VariablesLoader::Parse(c.json, "bad.json", &error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Covers both ways Load falls back: a file that parses but breaks a rule, and a path with no file.
// Each logs its own message and still returns a usable store.
TEST_F(VariablesLoaderTest, ARefusedFileIsLoggedAndTheBuiltInDefaultsAreUsed) {
    std::string path = ::testing::TempDir() + "suds_bad_variables.json";
    {
        // The inner block closes the stream, which flushes the text to disk before Load opens the
        // file.
        std::ofstream out(path);
        out << R"({"FloatVariable": {"totalCurrency": {"Value": null}}})";
    }
    VariableStore store = VariablesLoader::Load(path);
    // Removed straight after loading, because the second half of the test uses the same path as a
    // missing file.
    std::remove(path.c_str());
    EXPECT_TRUE(Logged("Variables refused: " + path +
                       ": field \"FloatVariable.totalCurrency.Value\": expected a number"));
    EXPECT_EQ(store.upgrades.size(), VariablesLoader::Defaults().upgrades.size());
    // The file never mentions sessionCurrency, so its presence shows that the defaults were used.
    EXPECT_TRUE(store.floats.count("sessionCurrency"));

    VariableStore missing = VariablesLoader::Load(path);
    EXPECT_TRUE(Logged(path + " couldn't be read"));
    EXPECT_FALSE(missing.upgrades.empty());
}

TEST_F(VariablesLoaderTest, WholeNumbersOutsideTheIntRangeAreRefusedWhateverTheirSize) {
    struct Case {
        const char* value;
        bool accepted;
    };
    // The values step across the int limits and then the signed and unsigned 64-bit limits. They
    // are kept as text because the last one fits no standard 64-bit integer type.
    const Case cases[] = {
        {"2147483647", true},
        {"-2147483648", true},
        {"-1", true},
        {"2147483648", false},
        {"-2147483649", false},
        {"9223372036854775807", false},
        {"9223372036854775808", false},
        {"18446744073709551615", false},  // would wrap to -1, "no limit"
        {"18446744073709551616", false},  // beyond 64 bits: no longer a whole number to the parser
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The same number is tried in two places, as a field of an upgrade and as an element of a
        // list, so both ways of reading an int meet the same limits.
        const std::string upgrade =
            std::string(R"({"UpgradeVariable": [{"UpgradeName": "A", "UpgradeMaxLevel": )") + c.value +
            R"(, "InitialPrice": 1, "InitialValue": 1, "valueIncreasePerLevel": 1,
            "upgradePrices": [], "increasePerLevel": 1, "increaseOfIncrease": 1}]})";
        const std::string plain =
            std::string(R"({"IntListVariable": {"ids": {"Value": [1, )") + c.value + "]}}}";
        for (const std::string& json : {upgrade, plain}) {
            std::string error;
            auto store = VariablesLoader::Parse(json, "big.json", &error);
            // Accepted as a whole number; the upgrade's own range rule may still refuse it.
            EXPECT_EQ(error.find("expected a whole number") == std::string::npos, c.accepted) << error;
            // Only refusals are checked on the store. -2147483648, for instance, is a fine int and
            // loads in the list, but as UpgradeMaxLevel it is neither -1 nor at least 1, so the
            // upgrade is still refused.
            if (!c.accepted) {
                EXPECT_FALSE(store);
            }
        }
    }
}

// Both files hold the same valid JSON, padded with spaces that a JSON parser skips, so size is all
// that separates them. The cap is inclusive: exactly kMaxFileBytes loads, one byte more does not.
TEST_F(VariablesLoaderTest, AFileAboveTheSizeCapIsRefusedUnread) {
    const std::string path = ::testing::TempDir() + "suds_big_variables.json";
    const std::string body = R"({"StringVariable": {"title": {"Value": "Suds"}}})";
    struct Case {
        size_t size;
        bool accepted;
    };
    // The accepted size goes first, since its check needs a log without the size message that the
    // refused one adds.
    for (Case c :
         {Case{VariablesLoader::kMaxFileBytes, true}, Case{VariablesLoader::kMaxFileBytes + 1, false}}) {
        SCOPED_TRACE(c.size);
        {
            // Binary mode keeps the byte count exact, and truncation discards the previous case's
            // file.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << body << std::string(c.size - body.size(), ' ');
        }
        VariableStore store = VariablesLoader::Load(path);
        // "title" stands only in the file written here, so it tells a loaded file from the
        // defaults.
        EXPECT_EQ(store.strings.count("title") == 1, c.accepted);
        EXPECT_EQ(Logged(path + ": the file is larger than 1 MB"), !c.accepted);
    }
    std::remove(path.c_str());
}

TEST_F(VariablesLoaderTest, TheRunReadsTheFileOnceAndKeepsItsAssets) {
    const std::string path = ::testing::TempDir() + "suds_run_variables.json";
    // The value goes in as raw JSON, so the caller supplies the quotes for a string. The stream
    // closes when the lambda returns, leaving the file complete before anything reads it.
    auto write = [&](const std::string& value) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << R"({"FloatVariable": {"speed": {"Value": )" << value << "}}}";
    };
    write("4");
    RunVariables run(path);
    std::shared_ptr<FloatVariable> speed = run.Get().Float("speed");
    ASSERT_EQ(speed->Value, 4);
    // Neither 4 nor a fallback value would give this 9 back, so finding it later shows that the
    // asset was kept.
    speed->Value = 9;     // a scene changes it
    write("\"broken\"");  // the file changes under the run
    // The same pointer is expected, not just an equal value: holders of the asset must go on
    // sharing one object.
    EXPECT_EQ(run.Get().Float("speed"), speed);
    EXPECT_EQ(run.Get().Float("speed")->Value, 9);
    // A second read would have met a string where a number belongs and logged a refusal.
    EXPECT_FALSE(Logged("refused"));
    std::remove(path.c_str());
}

// The store starts empty. The first lookup logs, creates a variable and keeps it under that name;
// the second finds it, which is why the pointers match and the message is counted once.
TEST_F(VariablesLoaderTest, AMissingAssetIsLoggedAndSharedAfterwards) {
    VariableStore store;
    auto a = store.Float("nowhere");
    auto b = store.Float("nowhere");
    EXPECT_EQ(a, b);
    EXPECT_EQ(logged().Count("Variables: no float variable named \"nowhere\"; using a fresh one"), 1);
}

}  // namespace
}  // namespace suds::test
