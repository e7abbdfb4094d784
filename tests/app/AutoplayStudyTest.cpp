// Autoplay studies through the game binary: the per-level rows add up, the strategies buy what
// they say, and a plain replay of a study ends where the study ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testkit/AppProcess.h"

namespace {

using json = nlohmann::json;
using suds::test::ProcessResult;

// Plays whole autoplay studies through the game binary and checks the JSON they report. Run starts
// a study, Summary parses the last line of its output, and the tests then read the rows, one per
// level played. They check that money and gems add up, that each strategy shows in the purchases,
// and that a replay gives the same report. The last test covers a designer value that is refused
// before any output.
class AutoplayStudy : public ::testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args) const {
        return suds::test::RunGame(folder_, std::move(args));
    }

    // The summary: the last line of standard output.
    static json Summary(const ProcessResult& r) {
        // Trailing newlines are skipped first, so "digest: x\n{...}\n" yields "{...}". Output of a
        // single line has no newline before it and is taken from its start. Parsing runs with
        // exceptions off: bad or empty text gives a value for which is_object() is false, which
        // callers check before using it.
        const size_t end = r.out.find_last_not_of('\n');
        const size_t start = r.out.rfind('\n', end);
        return json::parse(r.out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
    }

    // Adds up the amounts of an object keyed by source; an empty object gives 0.
    static double Sum(const json& byKind) {
        double total = 0;
        for (const auto& [k, v] : byKind.items()) total += v.get<double>();
        return total;
    }

    suds::test::TestFolder folder_{"suds_study"};
};

// What a row says came in and went out is what its totals moved by.
TEST_F(AutoplayStudy, EveryRowBalancesItsMoneyAndGems) {
    const std::string out = folder_.File("rows.jsonl").string();
    const ProcessResult r = Run({"--headless", "--autoplay", "6", "--autoplay-out", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json summary = Summary(r);
    ASSERT_TRUE(summary.is_object()) << r.out;
    const json& rows = summary["rows"];
    ASSERT_EQ(rows.size(), 6u);
    // The file holds the same rows, one per line.
    std::ifstream file(out);
    std::string line;
    size_t lines = 0;
    for (; std::getline(file, line); ++lines) {
        // Stops at a surplus line before it is used as an index past the last row. The count after
        // the loop catches a file with too few lines.
        ASSERT_LT(lines, rows.size());
        EXPECT_EQ(json::parse(line), rows[lines]);
    }
    EXPECT_EQ(lines, rows.size());
    double dishes = 0, gems = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        // Levels count from 1 and rows from 0, so row 0 must be level 1.
        EXPECT_EQ(row["level"], static_cast<int>(i) + 1);
        EXPECT_EQ(row["result"], "won");
        double spent = 0;
        for (const json& u : row["upgrades"]) spent += u["price"].get<double>();
        // Starting with 100, earning 40 and buying one upgrade for 5 must leave 135: both sides
        // are then 35. The tolerance absorbs rounding in the sums.
        EXPECT_NEAR(row["money_after"].get<double>() - row["money_before"].get<double>(),
                    Sum(row["money_earned"]) - spent, 1e-3);
        EXPECT_NEAR(row["gems_after"].get<double>() - row["gems_before"].get<double>(),
                    Sum(row["gems_earned"]) - row["gems_spent"].get<double>(), 1e-3);
        if (i > 0) {
            // Money carries over unchanged from row to row, so nothing may be earned or spent
            // outside a row.
            EXPECT_EQ(row["money_before"], rows[i - 1]["money_after"]);
        }
        // Read from each row, so the "dishes" key must be present even in a level that pays
        // nothing for them.
        dishes += row["money_earned"]["dishes"].get<double>();
        gems += Sum(row["gems_earned"]);
        EXPECT_FALSE(row["sounds"].empty());
    }
    // The organizing level pays for dishes and the runner levels in gems: both are seen by source.
    EXPECT_GT(dishes, 0);
    EXPECT_GT(gems, 0);
    EXPECT_EQ(rows.back()["money_after"], summary["money"]);
}

TEST_F(AutoplayStudy, StrategiesBuyWhatTheySay) {
    // Cheap prices, so every strategy can afford something within a few levels.
    const std::vector<std::string> cheap = {"--set", "CutRate.upgradePrices=[5,5,5]",
                                            "--set", "Income.upgradePrices=[5,5,5]",
                                            "--set", "KnifeLevel.upgradePrices=[30,30,30]"};
    // Plays five levels with one strategy and flattens the upgrades of all rows into pairs, in the
    // order bought. The row index tells which purchases were made together.
    auto purchases = [&](const std::string& strategy) {
        std::vector<std::string> args = {"--headless", "--autoplay", "5", "--strategy", strategy};
        args.insert(args.end(), cheap.begin(), cheap.end());
        const ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::pair<std::string, int>> bought;  // name, row
        // A copy, not a reference: the summary is a temporary that is gone after this statement.
        const json rows = Summary(r)["rows"];
        for (size_t i = 0; i < rows.size(); ++i)
            for (const json& u : rows[i]["upgrades"]) bought.emplace_back(u["name"], static_cast<int>(i));
        return bought;
    };
    EXPECT_TRUE(purchases("none").empty());
    const auto greedy = purchases("greedy");
    // front() of an empty vector is undefined, so the test has to stop here if nothing was bought.
    ASSERT_FALSE(greedy.empty());
    // At 5 against 30 the knife is never the cheapest first purchase, whereas knife-first must
    // pick it in spite of its price.
    EXPECT_NE(greedy.front().first, "KnifeLevel") << "greedy buys the cheapest";
    const auto knife = purchases("knife-first");
    ASSERT_FALSE(knife.empty());
    EXPECT_EQ(knife.front().first, "KnifeLevel");
    // The saver buys in pairs on one title screen.
    const auto saver = purchases("saver");
    ASSERT_GE(saver.size(), 2u);
    EXPECT_EQ(saver[0].second, saver[1].second);
}

TEST_F(AutoplayStudy, APlainReplayEndsWhereTheStudyEnded) {
    const std::string rec = folder_.File("study.rec").string();
    const ProcessResult recorded =
        Run({"--headless", "--autoplay", "2", "--strategy", "saver", "--skill", "none", "--set",
             "CutRate.upgradePrices=[1,1,1]", "--record", rec, "--digest"});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // The strategy, the skill and the changed price are not repeated here, so the replay has to
    // take them from the file.
    const ProcessResult replayed = Run({"--replay", rec, "--digest"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    json a = Summary(recorded), b = Summary(replayed);
    ASSERT_TRUE(b.is_object()) << "no summary: " << replayed.out;
    EXPECT_EQ(b["strategy"], "saver");
    EXPECT_EQ(b["skill"], "none");
    // Elapsed real time differs between two runs of the same game, so it is removed from the
    // summary and from each row before the two are compared whole.
    for (json* s : {&a, &b}) {
        s->erase("wall_seconds");
        for (json& row : (*s)["rows"]) row.erase("wall_seconds");
    }
    EXPECT_EQ(a, b);
    // The first line of output holds the digest; it is compared apart from the summary, which is
    // the last line.
    EXPECT_EQ(recorded.out.substr(0, recorded.out.find('\n')),
              replayed.out.substr(0, replayed.out.find('\n')))
        << "the digests differ";
}

TEST_F(AutoplayStudy, ABadDesignerValueIsAUsageErrorOfOneLine) {
    const ProcessResult r = Run({"--headless", "--autoplay", "1", "--set", "CutRate.InitialPrice=-5"});
    EXPECT_EQ(r.exitCode, 2);
    // The start and the reason are checked separately, which leaves the wording between them free.
    // The newline count then makes sure that it is all one line.
    EXPECT_NE(r.err.find("suds: --set CutRate.InitialPrice=-5: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("expected a price of 0 or more"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
