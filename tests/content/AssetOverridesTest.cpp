// One-run designer values: where NAME.FIELD lands in a data file, and that the loaders check it.
#include "content/AssetOverrides.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "content/LevelLayout.h"
#include "content/VariablesLoader.h"
#include "testkit/SceneFixture.h"

namespace suds::content {
namespace {

using json = nlohmann::json;

// Covers the ways a value can be found: by key inside a section, by name inside the upgrade list,
// and in the settings. The second upgrade has an asset name that differs from its upgrade name, so
// both lookups can be told apart.
const json kVariables = json::parse(R"({
  "FloatVariable": {"playerSpeed": {"Id": 5, "Value": 4}},
  "ClampVariable": {"platformLimits": {"Id": 20, "MaxValue": 2.2, "MinValue": -2.2}},
  "UpgradeVariable": [
    {"UpgradeName": "CutRate", "InitialPrice": 50, "upgradePrices": [50, 75, 100]},
    {"UpgradeName": "Income", "name": "IncomeAsset", "InitialPrice": 50}
  ],
  "settings": {"instagramAccount": "studio"}
})");

AssetOverride Parsed(const std::string& text) {
    std::string error;
    // A text that fails to parse marks the test as failed but does not stop it; the caller goes on
    // with an empty override.
    auto o = ParseAssetOverride(text, error);
    EXPECT_TRUE(o) << text << ": " << error;
    return o.value_or(AssetOverride{});
}

TEST(AssetOverrides, SplitsNameFieldAndValueAtTheFirstDotAndEquals) {
    EXPECT_EQ(Parsed("CutRate.InitialPrice=80"), (AssetOverride{"CutRate", "InitialPrice", "80"}));
    // Only the first dot splits, so later dots and the index stay in the field. In the same way
    // the next case keeps the second equals sign in its value, "a=b".
    EXPECT_EQ(Parsed("level_03.dishes[0].cleaningCount=2"),
              (AssetOverride{"level_03", "dishes[0].cleaningCount", "2"}));
    EXPECT_EQ(Parsed("settings.instagramAccount=a=b"),
              (AssetOverride{"settings", "instagramAccount", "a=b"}));
    // In order: no field, empty name, empty field, empty index, unclosed index, index without a
    // name before it, negative index, empty step between dots, and empty value. Each must also
    // leave a reason in `error`.
    for (const char* bad : {"CutRate=1", ".x=1", "CutRate.=1", "a.b[]=1", "a.b[1=1", "a.[0]=1", "a.b[-1]=1",
                            "a.b..c=1", "a.b="}) {
        std::string error;
        EXPECT_FALSE(ParseAssetOverride(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

struct PatchCase {
    std::string text;
    std::string pointer;  // where the value lands, as a JSON pointer
    json value;
};

// Cases show as their override text in test lists.
void PrintTo(const PatchCase& c, std::ostream* os) { *os << c.text; }

class AssetOverridesPatch : public ::testing::TestWithParam<PatchCase> {};

TEST_P(AssetOverridesPatch, LandsOnItsFieldWithTheFieldsType) {
    // Works on a copy, since all cases share the constant document.
    json doc = kVariables;
    std::string error;
    // Stops here on failure, because the lookup by pointer below throws when the path does not
    // exist.
    ASSERT_TRUE(AssetOverrides::ApplyOne(doc, Parsed(GetParam().text), error)) << error;
    EXPECT_EQ(doc.at(json::json_pointer(GetParam().pointer)), GetParam().value);
    // Nothing else moved.
    json expected = kVariables;
    expected[json::json_pointer(GetParam().pointer)] = GetParam().value;
    // Comparing whole documents catches a stray change anywhere. JSON numbers compare by value, so
    // a 60 stored as a floating-point number still equals the whole number 60.
    EXPECT_EQ(doc, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AssetOverridesPatch,
    ::testing::Values(PatchCase{"CutRate.InitialPrice=80.5", "/UpgradeVariable/0/InitialPrice", 80.5},
                      PatchCase{"CutRate.upgradePrices[1]=60", "/UpgradeVariable/0/upgradePrices/1", 60},
                      PatchCase{"CutRate.upgradePrices=[1,2]", "/UpgradeVariable/0/upgradePrices", {1, 2}},
                      // An upgrade is found by its asset name as well as by its upgrade name.
                      PatchCase{"IncomeAsset.InitialPrice=7", "/UpgradeVariable/1/InitialPrice", 7},
                      PatchCase{"Income.InitialPrice=8", "/UpgradeVariable/1/InitialPrice", 8},
                      PatchCase{"playerSpeed.Value=6", "/FloatVariable/playerSpeed/Value", 6},
                      PatchCase{"platformLimits.MinValue=-3", "/ClampVariable/platformLimits/MinValue", -3},
                      // Text takes the value as typed, spaces and all.
                      PatchCase{"settings.instagramAccount=two words", "/settings/instagramAccount",
                                "two words"}));

TEST(AssetOverrides, AMissingNameFieldOrTypeIsRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"Nope.Value=1",
         "no designer value is named 'Nope' (not a variable of variables.json nor a data file)"},
        {"CutRate.Initialprice=1", "CutRate of variables.json has no field 'Initialprice'"},
        {"CutRate.upgradePrices[3]=1", "CutRate of variables.json has no field 'upgradePrices[3]'"},
        {"CutRate.InitialPrice=cheap", "'InitialPrice' of CutRate of variables.json needs a number"},
        {"CutRate.InitialPrice=true", "'InitialPrice' of CutRate of variables.json needs a number"},
        {"CutRate.upgradePrices=5", "'upgradePrices' of CutRate of variables.json needs a JSON list"},
        {"CutRate.InitialPrice.x=1", "CutRate of variables.json has no field 'InitialPrice.x'"},
    };
    // The name is looked up first, then the field, then the type of the value. Field names are
    // case-sensitive, index 3 is past the end of a list of three, and `InitialPrice.x` tries to
    // step into a number.
    for (const auto& c : cases) {
        json doc = kVariables;
        std::string error;
        EXPECT_FALSE(AssetOverrides::ApplyOne(doc, Parsed(c.text), error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // A refused override leaves the document exactly as it was, with no half-made change.
        EXPECT_EQ(doc, kVariables) << c.text;
    }
}

TEST(AssetOverrides, ADataFileIsNamedWithoutItsExtension) {
    EXPECT_EQ(AssetOverrides::FileOf(Parsed("level_03.end.rows=5")), "level_03");
    EXPECT_EQ(AssetOverrides::FileOf(Parsed("fridge.drawers[1].price=1")), "fridge");
    // A name that belongs to no data file of its own, such as an upgrade, leads to the variables
    // file.
    EXPECT_EQ(AssetOverrides::FileOf(Parsed("CutRate.InitialPrice=1")), "variables");
    json level = json::parse(R"({"dishes": [{"d": 3, "cleaningCount": 3}]})");
    std::string error;
    // In a level file the path starts at the root of the document. The name `level_03` has chosen
    // the file and does not occur inside it.
    ASSERT_TRUE(AssetOverrides::ApplyOne(level, Parsed("level_03.dishes[0].cleaningCount=9"), error))
        << error;
    EXPECT_EQ(level["dishes"][0]["cleaningCount"], 9);
}

class AssetOverridesLoad : public test::SceneFixture {};

// The loaders see the patched file for as long as the scope lives, and only the file named.
TEST_F(AssetOverridesLoad, LoadersReadThePatchedFileWhileTheScopeLives) {
    std::ifstream file(VariablesLoader::DefaultPath());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    {
        // Two files are named here, but only the variables are loaded, so the level's override
        // must have no effect on them.
        AssetOverrides::Scope scope({Parsed("CutRate.upgradePrices[0]=11"), Parsed("level_02.end.rows=3")});
        // The folder and the extension do not matter for the match. The source "built-in
        // variables" below is a different name, so the same text keeps its first price of 20 even
        // inside the scope.
        auto store = VariablesLoader::Parse(text, "some/folder/variables.json", nullptr);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->upgrades[0]->upgradePrices[0], 11.f);
        auto other = VariablesLoader::Parse(text, "built-in variables", nullptr);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->upgrades[0]->upgradePrices[0], 20.f);
    }
    // The scope has ended, so the very name that was patched before now yields the unpatched 20
    // again.
    auto after = VariablesLoader::Parse(text, "variables.json", nullptr);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->upgrades[0]->upgradePrices[0], 20.f);
}

// Check runs the file's own loader, so a value out of the loader's range is refused before the run.
TEST_F(AssetOverridesLoad, CheckAsksTheShippedFilesAndTheirLoaders) {
    // An empty string means that every override was accepted.
    EXPECT_EQ(AssetOverrides::Check({Parsed("CutRate.InitialPrice=80"), Parsed("level_03.end.rows=5")}), "");
    EXPECT_EQ(AssetOverrides::Check({Parsed("level_99.end.rows=5")}),
              "--set level_99.end.rows=5: there is no data file level_99.json to change");
    // The field exists and 500 is a number, so patching alone would succeed. It is the level
    // loader's range of 1 to 60 that turns it down, and its message follows the option text.
    const std::string range = AssetOverrides::Check({Parsed("level_03.end.rows=500")});
    EXPECT_TRUE(range.starts_with("--set level_03.end.rows=500: ")) << range;
    EXPECT_NE(range.find("end.rows: expected a whole number from 1 to 60"), std::string::npos) << range;
    // The first override is fine and the second is not; the message must name the one that failed.
    const std::string type =
        AssetOverrides::Check({Parsed("CutRate.InitialPrice=80"), Parsed("CutRate.Foo=1")});
    EXPECT_EQ(type, "--set CutRate.Foo=1: CutRate of variables.json has no field 'Foo'");
    // Checking installs nothing for later loads.
    auto layout = LevelLayout::Load(LevelLayout::PathForLevel(3));
    // Loads the level from the checks above once more. The refused 500 must not have stayed behind
    // in it.
    ASSERT_TRUE(layout);
    EXPECT_NE(layout->end.rows, 500);
}

}  // namespace
}  // namespace suds::content
