// Level generator: the same difficulty and seed give the same level, every level it draws passes the
// level files' checks, the levels grow with the difficulty, and levels past the last file play one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/GameScenes.h"
#include "content/LevelGenerator.h"
#include "content/LevelLayout.h"

using suds::content::LevelGenerator;
using suds::content::LevelLayout;

namespace {

// Sends the generator's text through the same Parse the level files use, so a level it may not
// draw shows up as a named field. On a refusal it records the failure and returns an empty layout,
// so the caller goes on without touching an empty optional.
LevelLayout Parsed(int difficulty, uint64_t seed) {
    std::string error;
    std::optional<LevelLayout> layout =
        LevelLayout::Parse(LevelGenerator::Generate(difficulty, seed), "generated.json", &error);
    EXPECT_TRUE(layout) << "difficulty " << difficulty << " seed " << seed << ": " << error;
    return layout ? *layout : LevelLayout{};
}

// A double gate counts as one here, since the runner meets the pair at one place.
size_t Gates(const LevelLayout& l) { return l.gates.size() + l.doubleGates.size(); }

TEST(LevelGenerator, TheSameDifficultyAndSeedGiveTheSameLevelAndAnotherSeedAnother) {
    EXPECT_EQ(LevelGenerator::Generate(12, 5), LevelGenerator::Generate(12, 5));
    EXPECT_NE(LevelGenerator::Generate(12, 5), LevelGenerator::Generate(12, 6));
    // Same seed, other difficulty: the difficulty must change the text by itself.
    EXPECT_NE(LevelGenerator::Generate(12, 5), LevelGenerator::Generate(13, 5));
}

TEST(LevelGenerator, EveryLevelPassesTheChecksAndTheyGrowWithTheDifficulty) {
    LevelLayout before = Parsed(1, 1);
    for (int d = 2; d <= 120; ++d) {
        SCOPED_TRACE(d);
        // The seed changes with each level too, so the growth has to hold across different draws
        // and not just along one seed.
        const LevelLayout l = Parsed(d, static_cast<uint64_t>(d) * 31);
        EXPECT_TRUE(l.machine.present);
        EXPECT_FALSE(l.dishes.empty());
        EXPECT_FALSE(l.stackables.empty());
        // Counts may stay level from one difficulty to the next, but may not drop. Only the start
        // health has to rise at every step.
        EXPECT_GE(Gates(l), Gates(before));
        EXPECT_GE(l.dishes.size(), before.dishes.size());
        EXPECT_GE(l.soapBlocks.size(), before.soapBlocks.size());
        EXPECT_GE(l.end.rows, before.end.rows);
        EXPECT_GT(l.end.startHealth, before.end.startHealth);
        // Soap gates, fed by a bar on their lane, from the third level on.
        bool soapGate = false;
        for (const LevelLayout::Gate& g : l.gates) soapGate = soapGate || g.soap;
        // Checks both sides of the border: difficulty 2 must have no soap gate, and 3 to 120 must
        // each have one.
        EXPECT_EQ(soapGate, d >= 3);
        before = l;
    }
    // The loop would accept counts that never change, so these two lines ask for a real rise
    // between 10 and 30.
    EXPECT_GT(Parsed(30, 1).end.rows, Parsed(10, 1).end.rows);
    EXPECT_GT(Parsed(30, 1).dishes.size(), Parsed(10, 1).dishes.size());
}

TEST(LevelGenerator, LevelsPastTheLastFilePlayAGeneratedLayout) {
    const int files = LevelGenerator::FileCount();
    EXPECT_EQ(files, suds::content::kRunnerLevelCount);
    // The last file's own number still belongs to the file, so no layout is drawn for it; the
    // first generated level is files + 1.
    EXPECT_FALSE(LevelGenerator::LayoutPastTheFiles(files));
    const std::optional<LevelLayout> next = LevelGenerator::LayoutPastTheFiles(files + 1);
    ASSERT_TRUE(next);
    // The level number serves as both difficulty and seed, which is why a level past the files is
    // the same each time it is played.
    const LevelLayout drawn = Parsed(files + 1, static_cast<uint64_t>(files + 1));
    EXPECT_EQ(next->dishes.size(), drawn.dishes.size());
    EXPECT_EQ(next->end.startHealth, drawn.end.startHealth);
    EXPECT_GT(LevelGenerator::LayoutPastTheFiles(files + 40)->end.startHealth, next->end.startHealth);
}

}  // namespace
