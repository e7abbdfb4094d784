// The game a player goes through, played by the bot as a process: money that never runs dry and buys
// the first upgrade early, a knife level within the first levels, no wall that holds a runner who
// stops steering, and a first level that pays only a runner who steers.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/LevelGenerator.h"
#include "content/LevelLayout.h"
#include "core/Data.h"
#include "platform/SqlitePrefs.h"
#include "testkit/AppProcess.h"

namespace {

namespace fs = std::filesystem;

using suds::test::ProcessResult;

// One level's row of an autoplay run (one JSON line of --autoplay-out).
struct Row {
    std::string line;
    // Finds the key by regex and converts the number after it. The first match in the line wins,
    // even inside a nested object, and a missing key gives -1. The closing quote in the pattern
    // keeps "dishes" from matching "dishes_cleaned".
    double Number(const std::string& key) const {
        std::smatch m;
        const std::regex pattern("\"" + key + "\":(-?[0-9.eE+-]+)");
        return std::regex_search(line, m, pattern) ? std::stod(m[1].str()) : -1;
    }
    std::string Result() const {
        std::smatch m;
        return std::regex_search(line, m, std::regex("\"result\":\"([a-z]+)\"")) ? m[1].str() : "";
    }
    // Counts the "name" keys between the opening of the upgrades array and the next closing
    // bracket. An empty array gives 0 and a row without the array gives -1, so a sum over rows
    // drops when the field is absent.
    int Upgrades() const {
        const size_t from = line.find("\"upgrades\":[");
        if (from == std::string::npos) return -1;
        const size_t to = line.find(']', from);
        int n = 0;
        for (size_t at = line.find("\"name\"", from); at != std::string::npos && at < to;
             at = line.find("\"name\"", at + 1))
            ++n;
        return n;
    }
};

// Runs the game as a separate process and reads back the rows it wrote. The files of a run carry
// the run number, so two runs within one test share no progress.
class Progression : public ::testing::Test {
protected:
    // Plays `levels` levels from stored level `from` and returns the rows, one per level.
    std::vector<Row> Play(int from, int levels, const std::string& skill) {
        const std::string prefs = folder_.File("p" + std::to_string(runs_) + ".db").string();
        // The counter goes up only here, after the prefs name has used it, so both names get the
        // same number: p0.db with rows0.jsonl, then p1.db with rows1.jsonl.
        const std::string rows = folder_.File("rows" + std::to_string(runs_++) + ".jsonl").string();
        // From level 1 no store is written and the game starts on a file that does not exist yet.
        // Otherwise the progress has to be saved before the process starts, because the game reads
        // it from disk.
        if (from > 1) {
            auto store = suds::platform::SqlitePrefs::Open(prefs);
            EXPECT_NE(store, nullptr);
            // A fatal gtest assertion cannot be used in a function that returns a value, so a
            // failed open returns no rows and the caller's check of the row count ends the test.
            if (!store) return {};
            store->SetFloat(suds::Data::Version, 1);
            store->SetInt(suds::Data::Level, from);
            EXPECT_TRUE(store->Save());
        }
        const ProcessResult played =
            suds::test::RunGame(folder_, {"--headless", "--autoplay", std::to_string(levels), "--skill", skill,
                                          "--prefs", prefs, "--autoplay-out", rows});
        EXPECT_EQ(played.exitCode, 0) << played.err;
        std::vector<Row> out;
        std::istringstream lines(suds::test::ReadAll(rows));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) out.push_back({line});
        return out;
    }
    suds::test::TestFolder folder_{"suds_e2e_progression"};
    int runs_ = 0;
};

TEST_F(Progression, TheGreedyPlayerBuysAtLevelTwoNeverRunsDryAndRaisesTheKnife) {
    const std::vector<Row> rows = Play(1, 10, "full");
    // Fatal, because rows[0], rows[1] and rows.back() are read below without a further check.
    ASSERT_EQ(rows.size(), 10u);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line.substr(0, 80));
        EXPECT_EQ(r.Result(), "won");
        // A row runs through the fridge visit after its level.
        EXPECT_GT(r.Number("money_after"), 0);
        EXPECT_GT(r.Number("dishes_cleaned"), 0);
    }
    EXPECT_GE(rows[0].Upgrades() + rows[1].Upgrades(), 1) << "nothing bought by Level 2";
    int bought = 0;
    for (const Row& r : rows) bought += r.Upgrades();
    EXPECT_GE(bought, 3);
    EXPECT_GE(rows.back().Number("knife_index"), 1) << rows.back().line;
}

TEST_F(Progression, ARunnerWhoNeverSteersGetsPastTheWallsInTime) {
    const std::vector<Row> steered = Play(5, 4, "full");
    const std::vector<Row> still = Play(5, 4, "none");
    ASSERT_EQ(steered.size(), 4u);
    ASSERT_EQ(still.size(), 4u);
    for (size_t i = 0; i < still.size(); ++i) {
        SCOPED_TRACE(5 + i);
        // Either ending is accepted here, since only the time taken matters. A row without a
        // result gives an empty string and fails.
        EXPECT_TRUE(still[i].Result() == "won" || still[i].Result() == "lost") << still[i].Result();
        // Rows are paired by index and the steered run sets the limit: if it took 1500 frames, the
        // still one may take up to 3000.
        EXPECT_LE(still[i].Number("frames"), 2 * steered[i].Number("frames"));
    }
}

TEST_F(Progression, LevelOnePaysOnlyARunnerWhoSteers) {
    const std::vector<Row> steered = Play(1, 1, "full");
    const std::vector<Row> still = Play(1, 1, "none");
    ASSERT_EQ(steered.size(), 1u);
    ASSERT_EQ(still.size(), 1u);
    EXPECT_GE(steered[0].Number("dishes_cleaned"), 2);
    // Tested for equality with 0, so a row that lacks the field, read as -1, does not pass as a
    // runner who cleaned nothing.
    EXPECT_EQ(still[0].Number("dishes_cleaned"), 0);
    EXPECT_GT(steered[0].Number("gems_after"), still[0].Number("gems_after"));
}

TEST_F(Progression, TheGeneratorWritesALevelTheBotHasWonAndRefusesAnIncompleteCommandLine) {
    const std::string out = folder_.File("made.json").string();
    const ProcessResult made =
        suds::test::RunGame(folder_, {"--generate-level", "--difficulty", "14", "--seed", "3", "--out", out});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_NE(made.err.find("suds: level 1 won"), std::string::npos) << made.err;
    EXPECT_NE(made.err.find("written to"), std::string::npos) << made.err;
    const std::string text = suds::test::ReadAll(out);
    EXPECT_TRUE(suds::content::LevelLayout::Load(out));
    // The seed it names is the one whose level it kept.
    const size_t at = made.err.find("from seed ");
    ASSERT_NE(at, std::string::npos);
    // "from seed " is ten characters long, so the number starts at at + 10, and stoull stops at
    // the first character that is not a digit.
    const uint64_t kept = std::stoull(made.err.substr(at + 10));
    // Generating again in this process from the same difficulty and seed must give the written
    // file character for character, so the generator has to stay deterministic.
    EXPECT_EQ(text, suds::content::LevelGenerator::Generate(14, kept));

    // In turn: no output file, no difficulty, no --generate-level, and a difficulty of 0.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--generate-level", "--difficulty", "3"},
          std::vector<std::string>{"--generate-level", "--out", out},
          std::vector<std::string>{"--difficulty", "3", "--out", out},
          std::vector<std::string>{"--generate-level", "--difficulty", "0", "--out", out}}) {
        const ProcessResult r = suds::test::RunGame(folder_, bad);
        EXPECT_EQ(r.exitCode, 2) << bad[1];
        // rfind with position 0 can match only at the start, so the error output has to begin with
        // the prefix.
        EXPECT_EQ(r.err.rfind("suds: ", 0), 0u) << r.err;
    }
}

// What each upgrade drives, on Level 5 with nothing bought on the way: the soap the knives cut (the
// cup's weight, as the log reports it) and the money a dish pays in the fridge.
class UpgradesFelt : public Progression {
protected:
    // Both values stay 0 when the log or the row has nothing to read. The test requires the base
    // values to be above 0, as a quarter more than nothing would prove nothing.
    struct Played {
        double cup = 0, moneyPerDish = 0;
    };
    // Stores the given keys on top of level 5, plays with the strategy "none", then takes the cup
    // from the log and the pay per dish from the rows.
    Played PlayWith(const std::vector<std::pair<std::string, int>>& stored) {
        const std::string prefs = folder_.File("u" + std::to_string(runs_) + ".db").string();
        const std::string rows = folder_.File("u" + std::to_string(runs_) + ".jsonl").string();
        const std::string log = folder_.File("u" + std::to_string(runs_++) + ".log").string();
        {
            auto store = suds::platform::SqlitePrefs::Open(prefs);
            EXPECT_NE(store, nullptr);
            if (!store) return {};
            store->SetFloat(suds::Data::Version, 1);
            store->SetInt(suds::Data::Level, 5);
            for (const auto& [key, value] : stored) store->SetInt(key, value);
            EXPECT_TRUE(store->Save());
        }
        const ProcessResult played = suds::test::RunGame(
            folder_, {"--headless", "--autoplay", "2", "--strategy", "none", "--prefs", prefs, "--log", log,
                      "--autoplay-out", rows});
        EXPECT_EQ(played.exitCode, 0) << played.err;
        Played p;
        const std::string lines = suds::test::ReadAll(log);
        const std::regex cup("\\[info\\] cup([0-9.]+)");
        // Each match overwrites the one before, so the last cup weight in the log is what remains.
        for (std::sregex_iterator it(lines.begin(), lines.end(), cup), end; it != end; ++it)
            p.cup = std::stod((*it)[1].str());
        std::istringstream in(suds::test::ReadAll(rows));
        std::string first;
        // Two levels are played but only the first row is used, which is the one for the stored
        // level.
        std::getline(in, first);
        const Row row{first};
        const size_t at = first.find("\"money_earned\":{");
        // The line is cut at the money_earned object so that the search for "dishes" starts inside
        // it. With 40 earned for 4 dishes cleaned, the pay per dish is 10.
        const Row earned{at == std::string::npos ? "" : first.substr(at)};
        if (row.Number("dishes_cleaned") > 0) p.moneyPerDish = earned.Number("dishes") / row.Number("dishes_cleaned");
        return p;
    }
};

TEST_F(UpgradesFelt, EachUpgradeAtItsEighthLevelOrItsLastDrivesItsEffectAQuarterFurther) {
    const Played base = PlayWith({});
    ASSERT_GT(base.cup, 0);
    ASSERT_GT(base.moneyPerDish, 0);
    const Played cutRate = PlayWith({{"CutRateLevel", 8}});
    // With a base cup of 2.0, for example, the upgraded run has to reach 2.5.
    EXPECT_GE(cutRate.cup, 1.25 * base.cup) << "soap cut";
    const Played income = PlayWith({{"IncomeLevel", 8}});
    EXPECT_GE(income.moneyPerDish, 1.25 * base.moneyPerDish) << "money per dish";
    // The knife's last level (a knife look each), with the soap and dispenser levels it brings.
    const Played knife = PlayWith(
        {{"KnifeLevelLevel", 6}, {suds::Data::KnifeIndex, 5}, {suds::Data::SoapIndex, 5}, {suds::Data::DispenserIndex, 5}});
    EXPECT_GE(knife.cup, 1.25 * base.cup) << "soap cut";
}

}  // namespace
