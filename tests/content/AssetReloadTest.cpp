// The designer's loop inside the game: a changed file replaces what the running scene was built from,
// and a broken one is shown on screen while everything stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "content/AssetErrorOverlay.h"
#include "content/AssetLibrary.h"
#include "content/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "runner/GateController.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

namespace fs = std::filesystem;

// A copy of the shipped assets the test may edit.
class AssetReloadTest : public test::SceneFixture {
protected:
    AssetReloadTest() {
        folder_ =
            fs::temp_directory_path() / ("suds_reload_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::copy(content::AssetFolder::Shipped(), folder_, fs::copy_options::recursive);
    }
    ~AssetReloadTest() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    void LoadLevelOne(bool watching, bool developerPage = false) {
        content::SceneOptions options;
        options.assetFolder = folder_.string();
        options.developerPage = developerPage;
        library_ = content::RegisterScenes(*engine, options);
        library_->SetWatching(watching);
        ASSERT_TRUE(engine->LoadSceneNow("Level 1"));
        Frames(2);
    }
    // Replaces the first `from` in a file of the copy.
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(folder_ / file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        std::ofstream(folder_ / file, std::ios::trunc) << text;
    }
    // The amounts of the scene's gates, in scene order.
    std::vector<float> GateAmounts() const {
        std::vector<float> amounts;
        engine->ForEachObject([&](GameObject* o) {
            if (auto* g = o->GetComponent<GateController>()) amounts.push_back(g->GetBuffAmount());
            return true;
        });
        return amounts;
    }
    std::string OverlayText() const {
        GameObject* overlay = GameObject::Find(content::kAssetErrorOverlayName);
        if (!overlay || !overlay->activeInHierarchy()) return "";
        TextLabel* label = overlay->GetComponentInChildren<TextLabel>();
        return label ? label->text : "";
    }

    fs::path folder_;
    std::shared_ptr<content::AssetLibrary> library_;
};

TEST_F(AssetReloadTest, AChangedGateAmountIsInTheRunningSceneAfterAReload) {
    LoadLevelOne(false);
    const std::vector<float> before = GateAmounts();
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before[0], 10);
    const int loads = engine->scenes.loadCount();

    Edit("levels/level_01.json", R"("kind": "CutArea", "amount": 10)", R"("kind": "CutArea", "amount": 37)");
    const auto report = library_->Reload({"levels/level_01.json"});
    EXPECT_TRUE(report.refused.empty());
    EXPECT_TRUE(report.sceneReloaded);
    Frames(2);

    EXPECT_EQ(engine->scenes.loadCount(), loads + 1);
    EXPECT_EQ(engine->scenes.ActiveSceneName(), "Level 1");
    std::vector<float> after = GateAmounts();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], 37);
    after[0] = before[0];
    EXPECT_EQ(after, before);  // nothing else moved
}

TEST_F(AssetReloadTest, ABrokenFileShowsItsErrorOnScreenAndChangesNothing) {
    LoadLevelOne(true);
    const std::vector<float> before = GateAmounts();
    const int loads = engine->scenes.loadCount();
    const float speed = library_->Variables().Float("playerSpeed")->Value;

    Edit("levels/level_01.json", R"("kind": "CutArea", "amount": 10)", R"("kind": "CutAria", "amount": 99)");
    Edit("variables.json", R"("playerSpeed": {"Id": 5, "Value": 4})",
         R"("playerSpeed": {"Id": 5, "Valeu": 9})");
    const auto report = library_->Reload({"levels/level_01.json", "variables.json"});
    Frames(2);

    ASSERT_EQ(report.refused.size(), 2u);
    EXPECT_FALSE(report.sceneReloaded);
    EXPECT_EQ(engine->scenes.loadCount(), loads);
    EXPECT_EQ(GateAmounts(), before);
    EXPECT_EQ(library_->Variables().Float("playerSpeed")->Value, speed);
    const std::string shown = OverlayText();
    EXPECT_NE(shown.find("level_01.json: gates[0].kind: expected one of Speed"), std::string::npos) << shown;
    EXPECT_TRUE(Logged("gates[0].kind"));

    // A good save of one file takes its line away and reloads the scene; the other stays shown, over
    // the scene change, until it too is saved good.
    Edit("levels/level_01.json", R"("kind": "CutAria", "amount": 99)", R"("kind": "CutArea", "amount": 12)");
    library_->Reload({"levels/level_01.json"});
    Frames(2);
    EXPECT_EQ(GateAmounts()[0], 12);
    EXPECT_EQ(OverlayText().find("level_01.json"), std::string::npos);
    EXPECT_NE(OverlayText().find("variables.json: field \"FloatVariable.playerSpeed.Value\""),
              std::string::npos)
        << OverlayText();
    Edit("variables.json", R"("Valeu": 9})", R"("Value": 9})");
    library_->Reload({"variables.json"});
    Frames(1);
    EXPECT_EQ(OverlayText(), "");
    EXPECT_EQ(library_->Variables().Float("playerSpeed")->Value, 9);
}

TEST_F(AssetReloadTest, AFileRefusedAtItsFirstReadInAWatchedRunIsShownAndASaveBuildsTheLevel) {
    Edit("levels/level_01.json", R"("rows": 5)", R"("rowz": 5)");
    LoadLevelOne(true);
    EXPECT_TRUE(GateAmounts().empty());  // the bare floor of a level that could not be read
    // The refusal came while the scene was being built; the run's next look between frames shows it.
    const std::optional<std::string> refusal = library_->TakeRefusal();
    ASSERT_TRUE(refusal);
    EXPECT_NE(refusal->find("end.rowz: expected no such field"), std::string::npos) << *refusal;
    EXPECT_NE(OverlayText().find("end.rowz"), std::string::npos) << OverlayText();

    Edit("levels/level_01.json", R"("rowz": 5)", R"("rows": 5)");
    EXPECT_TRUE(library_->Reload({"levels/level_01.json"}).sceneReloaded);
    Frames(2);
    EXPECT_FALSE(GateAmounts().empty());
    EXPECT_EQ(OverlayText(), "");
}

TEST_F(AssetReloadTest, VariablesApplyInPlaceAndKeepWhatTheGameChanged) {
    LoadLevelOne(false);
    VariableStore& live = library_->Variables();
    std::shared_ptr<FloatVariable> speed = live.Float("playerSpeed");
    std::shared_ptr<FloatVariable> session = live.Float("sessionCurrency");
    session->Value = 55;  // money picked up in this run

    Edit("variables.json", R"("playerSpeed": {"Id": 5, "Value": 4})",
         R"("playerSpeed": {"Id": 5, "Value": 7})");
    const auto report = library_->Reload({"variables.json"});
    EXPECT_TRUE(report.refused.empty());
    EXPECT_FALSE(report.sceneReloaded);  // the variables apply where they are held
    EXPECT_EQ(speed->Value, 7);          // the same asset the scene's components hold
    EXPECT_EQ(session->Value, 55);       // the file's value of it did not change
}

TEST_F(AssetReloadTest, TheDeveloperPageButtonReloadsAsAWatchedSaveDoes) {
    LoadLevelOne(false, true);
    Button* reload = nullptr;
    engine->ForEachObject([&](GameObject* o) {
        if (o->name() == "ReloadAssets") reload = o->GetComponent<Button>();
        return !reload;
    });
    ASSERT_NE(reload, nullptr);
    Edit("levels/level_01.json", R"("kind": "CutArea", "amount": 10)", R"("kind": "CutArea", "amount": 21)");
    reload->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(GateAmounts()[0], 21);
}

}  // namespace
