// Preferences batches: saves asked for inside one are made once, when the outermost one closes.
#include <gtest/gtest.h>

#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

TEST(PrefsBatchTest, SavesInsideNestedBatchesBecomeOneSaveOfEverythingAtTheOutermostEnd) {
    test::RecordingPrefs prefs;
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Save());  // outside a batch: at once
    ASSERT_EQ(prefs.saves.size(), 1u);
    {
        PrefsStore::Batch outer(prefs);
        prefs.SetInt("a", 2);
        EXPECT_TRUE(prefs.Save());
        {
            PrefsStore::Batch inner(prefs);
            prefs.SetString("b", "x");
            prefs.Save();
        }
        EXPECT_TRUE(prefs.batching());
        prefs.SetFloat("c", 3.f);
        EXPECT_EQ(prefs.saves.size(), 1u);  // nothing durable yet: a crash here keeps the first save
    }
    EXPECT_FALSE(prefs.batching());
    ASSERT_EQ(prefs.saves.size(), 2u);
    const auto& save = prefs.saves.back();
    EXPECT_EQ(test::SavedValue(save, "a", 0), 2);
    EXPECT_EQ(test::SavedValue<std::string>(save, "b", ""), "x");
    EXPECT_EQ(test::SavedValue(save, "c", 0.f), 3.f);
}

TEST(PrefsBatchTest, ABatchInWhichNobodySavedSavesNothingAndTheNextSaveIsImmediateAgain) {
    test::RecordingPrefs prefs;
    {
        PrefsStore::Batch batch(prefs);
        prefs.SetInt("a", 1);
    }
    EXPECT_TRUE(prefs.saves.empty());
    prefs.Save();
    ASSERT_EQ(prefs.saves.size(), 1u);
    EXPECT_EQ(test::SavedValue(prefs.saves[0], "a", 0), 1);
}

}  // namespace
