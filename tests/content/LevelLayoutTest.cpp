// The runner level files: the shipped ones load and get harder, and a bad file is refused with its field
// named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameScenes.h"
#include "content/LevelLayout.h"

using namespace suds;
using content::LevelLayout;

namespace {

// A small good level; each bad case below edits one thing of it.
const std::string kGood = R"({
  "tutorial": true,
  "track": {"points": [[0,0,0],[0,0,40],[0,0,80]], "width": 5, "limits": [-2.2, 2.2]},
  "gates": [{"d": 10, "x": -1, "kind": "CutRate", "amount": 10}],
  "doubleGates": [{"d": 20, "gates": [{"x": -1.1, "kind": "Range", "amount": 5},
                                      {"x": 1.1, "kind": "FireRate", "amount": -5}]}],
  "obstacles": [{"d": 30, "x": 0, "health": 2, "money": 3}],
  "end": {"d": 50, "rows": 4, "startHealth": 5, "healthIncrease": 2}
})";

// Takes the text by value, so the good level stays as it was for the next case. Only the first
// match changes: "amount": 10 is the single gate's. When `from` is not found the text comes back
// unedited, and the caller's expected refusal fails as well, so a case that no longer fits the
// good level cannot pass unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(LevelLayout, AGoodFileGivesEveryFieldItNames) {
    std::string error;
    auto layout = LevelLayout::Parse(kGood, "good.json", &error);
    ASSERT_TRUE(layout) << error;
    EXPECT_TRUE(layout->tutorial);
    ASSERT_EQ(layout->trackPoints.size(), 3u);
    EXPECT_EQ(layout->trackPoints[2].z, 80);
    // The literal is a float because -2.2 has no exact binary form: as a double it would not equal
    // the value the layout holds.
    EXPECT_EQ(layout->minX, -2.2f);
    ASSERT_EQ(layout->gates.size(), 1u);
    EXPECT_EQ(layout->gates[0].kind, GateBuffType::CutRate);
    ASSERT_EQ(layout->doubleGates.size(), 1u);
    // The pair keeps the order of the file, and a negative amount is allowed: such a gate takes
    // away.
    EXPECT_EQ(layout->doubleGates[0].gates[1].amount, -5);
    EXPECT_EQ(layout->doubleGates[0].gates[1].d, 20);  // a pair's gates stand at the pair's place
    EXPECT_EQ(layout->obstacles[0].money, 3);
    EXPECT_EQ(layout->end.rows, 4);
    EXPECT_EQ(layout->end.zAmount, 2.5f);  // a default
    // The good level has no machine entry, so the machine is optional and `present` is how a
    // reader tells.
    EXPECT_FALSE(layout->machine.present);
}

// One edit of a good level and the refusal it must cause. An empty `to` cuts the text out. The
// message may stop short of the full one, since only the start of the error is compared.
struct BadCase {
    std::string from, to;
    std::string message;  // what follows "bad.json: "
};

TEST(LevelLayout, BadFilesAreRefusedNamingTheFieldAndWhatWasExpected) {
    // Several cases depend on the numbers of the good level. Its track is 80 long, so an end at 50
    // leaves 30, while one at 70 leaves 10 of the 22 needed. An obstacle at 60 is still on the
    // track but past the end at 50. The last case puts a number at "end" and moves the old object
    // under another key, so the text stays valid JSON.
    const std::vector<BadCase> cases = {
        {R"("tutorial": true)", R"("tutorial": 1)", "tutorial: expected true or false"},
        {R"("track": {"points": [[0,0,0],[0,0,40],[0,0,80]], "width": 5, "limits": [-2.2, 2.2]},)", "",
         "track: expected a value (the field is missing)"},
        {"[[0,0,0],[0,0,40],[0,0,80]]", "[[0,0,0]]", "track.points: expected a list of 2 to 512 entries"},
        {"[0,0,40]", "[0,\"a\",40]", "track.points[1][1]: expected a number from -10000 to 10000"},
        {"[0,0,40]", "[0,0]", "track.points[1]: expected a list of 3 numbers"},
        {"[0,0,40]", "[0,0,0.1]", "track.points[1]: expected a point at least 0.5 from the one before it"},
        {"[-2.2, 2.2]", "[2, -2]", "track.limits: expected [min, max] with -10 <= min < max <= 10"},
        {R"("kind": "CutRate")", R"("kind": "cutrate")",
         "gates[0].kind: expected one of Speed, Power, Range"},
        {R"("amount": 10)", R"("amount": "10")", "gates[0].amount: expected a number from -1000 to 1000"},
        {R"({"d": 10, "x": -1,)", R"({"x": -1,)", "gates[0].d: expected a value (the field is missing)"},
        {R"({"x": -1.1, "kind": "Range", "amount": 5},)", "",
         "doubleGates[0].gates: expected a list of 2 to 512"},
        {R"("health": 2)", R"("health": 0)", "obstacles[0].health: expected a number from 1 to 100000"},
        {R"("money": 3)", R"("money": 2.5)", "obstacles[0].money: expected a whole number from 0 to 10"},
        {R"("rows": 4)", R"("rows": 0)", "end.rows: expected a whole number from 1 to 60"},
        {R"("d": 30)", R"("d": 60)", "obstacles[0].d: expected a place before the level end (end.d = 50)"},
        {R"("d": 50)", R"("d": 70)", "end.d: expected a start that leaves 22 of track for the field"},
        {R"("end": {)", R"("end": 3, "about": {)", "end: expected an object"},
    };
    // Each case edits a fresh copy, so a refusal comes from its own edit and not from an earlier
    // one.
    for (const BadCase& c : cases) {
        std::string text = Replace(kGood, c.from, c.to);
        std::string error;
        EXPECT_FALSE(LevelLayout::Parse(text, "bad.json", &error)) << c.message;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix: the error must open with the file name and then the field.
        EXPECT_EQ(error.rfind("bad.json: " + c.message, 0), 0u) << error;
    }
    std::string error;
    // The text breaks off after ten characters, so the error points at column 11, one past the
    // end. The whole message is compared, including the JSON parser's own wording; a parser that
    // words it differently needs a new text here.
    EXPECT_FALSE(LevelLayout::Parse("{\"track\": ", "bad.json", &error));
    EXPECT_EQ(
        error,
        "bad.json: line 1, column 11: not valid JSON (syntax error while parsing value - unexpected end of "
        "input; expected '[', '{', or a literal)");
}

// A level with a soap machine on its straight (the curve of its first point lies well before it), and
// targets for the blobs after it.
const std::string kWithMachine = R"({
  "track": {"points": [[2,0,0],[0,0,20],[0,0,60],[0,0,120]]},
  "machine": {"d": 40, "length": 18, "cupLbs": 90},
  "dishes": [{"d": 70, "side": -1, "kind": "glass", "glass": 2, "dirt": "dirt_1", "cleaningCount": 4}],
  "stackables": [{"d": 75, "x": 1.1, "capacity": 6}],
  "end": {"d": 80, "rows": 4}
})";

// The machine runs from 40 to 58 and the end starts at 80. Its straight must begin at 30, so the
// bend from x = 2 at the first point, which is over by about 20, is allowed.
TEST(LevelLayout, TheMachineStandsOnAStraightAtTheCentreAndItsTargetsBeforeTheEnd) {
    std::string error;
    auto layout = LevelLayout::Parse(kWithMachine, "machine.json", &error);
    ASSERT_TRUE(layout) << error;
    EXPECT_TRUE(layout->machine.present);
    EXPECT_EQ(layout->machine.d, 40);
    EXPECT_EQ(layout->machine.cupLbs, 90);
    ASSERT_EQ(layout->dishes.size(), 1u);
    EXPECT_EQ(layout->dishes[0].glass, 2);
    ASSERT_EQ(layout->stackables.size(), 1u);
    EXPECT_EQ(layout->stackables[0].capacity, 6);

    // Moving the machine to 70 is refused although 70 is before 80: with its length of 18 it would
    // reach 88, so its far end counts. The case without machine.d writes the length twice with the
    // same value, so the place is the one thing missing. A second point at x = 1 is refused
    // because the line from it to the next point would still be off the centre at 30.
    const std::vector<BadCase> cases = {
        {R"("length": 18)", R"("length": 8)", "machine.length: expected a number from 14 to 60"},
        {R"("cupLbs": 90)", R"("cupLbs": 0)", "machine.cupLbs: expected a number from 1 to 10000"},
        {R"("d": 40,)", R"("length": 18,)", "machine.d: expected a value (the field is missing)"},
        {R"("d": 40,)", R"("d": 70,)", "machine.d: expected a place before the level end (end.d = 80)"},
        // The straight must begin 10 before the machine: the point before that stretch counts too.
        {"[0,0,20]", "[1,0,20]", "track.points[1]: expected a point on the straight x = 0, y = 0"},
        {"[0,0,60]", "[0,0.5,60]", "track.points[2]: expected a point on the straight x = 0, y = 0"},
        {R"({"d": 70, "side")", R"({"d": 90, "side")",
         "dishes[0].d: expected a place before the level end (end.d = 80)"},
        {R"({"d": 75, "x")", R"({"d": 85, "x")",
         "stackables[0].d: expected a place before the level end (end.d = 80)"},
    };
    for (const BadCase& c : cases) {
        std::string bad;
        EXPECT_FALSE(LevelLayout::Parse(Replace(kWithMachine, c.from, c.to), "bad.json", &bad)) << c.message;
        EXPECT_EQ(bad.rfind("bad.json: " + c.message, 0), 0u) << bad;
    }
}

TEST(LevelLayout, EveryShippedLevelLoadsAndTheLaterOnesAreHarder) {
    std::vector<LevelLayout> levels;
    for (int n = 1; n <= content::kRunnerLevelCount; ++n) {
        // Level numbers start at 1, and PathForLevel takes that number, not an index.
        auto layout = LevelLayout::Load(LevelLayout::PathForLevel(n));
        ASSERT_TRUE(layout) << LevelLayout::PathForLevel(n);
        levels.push_back(*layout);
    }
    EXPECT_TRUE(levels.front().tutorial);
    // Compares neighbours; i + 1 in the messages is the number of the later level, since index 0
    // holds level 1.
    for (size_t i = 1; i < levels.size(); ++i) {
        const LevelLayout& a = levels[i - 1];
        const LevelLayout& b = levels[i];
        EXPECT_FALSE(b.tutorial) << i + 1;
        // The number of gate places may stay the same from one level to the next, but the rows and
        // the start health below must rise each time. A changed level file has to fit between both
        // its neighbours.
        EXPECT_GE(b.gates.size() + b.doubleGates.size(), a.gates.size() + a.doubleGates.size()) << i + 1;
        EXPECT_GT(b.end.rows, a.end.rows) << i + 1;
        EXPECT_GT(b.end.startHealth, a.end.startHealth) << i + 1;
    }
    for (const LevelLayout& l : levels) {
        // The messages from here on name the file, because this loop has no level number at hand.
        EXPECT_TRUE(l.machine.present) << l.file;
        // Room after the machine for the targets of the blobs.
        EXPECT_GE(l.end.d - (l.machine.d + l.machine.length), 20) << l.file;
        EXPECT_FALSE(l.dishes.empty()) << l.file;
        EXPECT_FALSE(l.stackables.empty()) << l.file;
    }
}

}  // namespace
