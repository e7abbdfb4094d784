// The record/replay file: exact round trips and refusal of malformed lines with their line number.
#include "app/ReplayFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

namespace suds::app {
namespace {

// Checks the text form of a recorded run: frames and headers are formatted, parsed back and
// compared, and malformed text must give an exact error. Floats are compared through their bits,
// since == takes 0 and -0 as equal. ParseReplay works on a string and reports "line N", while
// LoadReplay works on a file and puts its path before the number. ReplayReader hands out one frame
// at a time, so good frames arrive before the error that ends the run.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// The bit checks cover the step and the position; the final == brings in whatever else the frame's
// own operator compares, and prints both frames as text when it fails.
void ExpectSameBits(const ReplayFrame& a, const ReplayFrame& b) {
    EXPECT_EQ(Bits(a.dt), Bits(b.dt));
    EXPECT_EQ(Bits(a.pointer.position.x), Bits(b.pointer.position.x));
    EXPECT_EQ(Bits(a.pointer.position.y), Bits(b.pointer.position.y));
    EXPECT_TRUE(a == b) << FormatFrame(a) << " read back as " << FormatFrame(b);
}

ReplayFrame Frame(float dt, PointerFrame p) {
    ReplayFrame f;
    f.dt = dt;
    f.pointer = p;
    return f;
}

TEST(ReplayFile, FramesReadBackBitForBit) {
    // These values expose losses that rounder ones would hide: 1.f / 3.f has no short exact
    // decimal, nextafter lies a single float step above 1/60, denorm_min is the smallest float
    // above zero, and -0.f differs from 0 only in its sign bit.
    std::vector<ReplayFrame> frames = {
        Frame(1.f / 60.f, {true, true, false, {270.25f, 480.f}, 1}),
        Frame(0.1f, {false, true, true, {0.1f + 0.2f, 1.f / 3.f}, 0}),
        Frame(std::nextafter(1.f / 60.f, 1.f), {true, false, false, {-0.f, 123456.789f}, 2}),
        Frame(std::numeric_limits<float>::denorm_min(), {false, false, true, {1e-30f, 539.9999f}, 0}),
        Frame(0.f, {}),
    };
    ReplayFrame keys = Frame(0.016f, {true, false, false, {3, 4}, 1});
    // The text holds characters the line format uses itself: a space parts fields, = parts a name
    // from its value, % starts an escape and a newline ends the frame.
    keys.text = "a b%c=d\xc3\xa9\n";
    keys.backspaces = 2;
    keys.enter = true;
    keys.escape = true;
    keys.screenSize = ScreenSize{720, 1280};
    keys.paused = false;
    frames.push_back(keys);
    ReplayFrame resumed = Frame(0.02f, {});
    resumed.paused = true;
    frames.push_back(resumed);

    for (const ReplayFrame& f : frames) {
        const std::string line = FormatFrame(f);
        // A frame must stay on one line because the reader takes each line as a frame of its own;
        // the newline in keys.text would otherwise cut it in two.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        ReplayFrame back;
        std::string error;
        ASSERT_TRUE(ParseFrame(line, back, error)) << line << ": " << error;
        ExpectSameBits(f, back);
    }
}

TEST(ReplayFile, HeaderKeepsSeedSceneAndSize) {
    // The seed is 2^64 - 1, the largest 64-bit unsigned value, which a signed integer or a double
    // could not hold exactly. The scene name contains a space, though spaces also part the
    // header's fields.
    const ReplayHeader h{18446744073709551615ull, "Level 12", 720, 1280};
    const std::string line = FormatHeader(h);
    EXPECT_TRUE(line.starts_with("suds-replay 1 ")) << line;
    ReplayHeader back;
    std::string error;
    ASSERT_TRUE(ParseHeader(line, back, error)) << error;
    EXPECT_EQ(back, h);
}

TEST(ReplayFile, WriterOutputLoadsAsTheSameRun) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "suds_writer_roundtrip.rec";
    const ReplayHeader header{42, "Boot", 540, 960};
    std::vector<ReplayFrame> frames;
    PointerScript finger;
    frames.push_back(Frame(1.f / 60.f, finger.Press({100.5f, 200.25f})));
    frames.push_back(Frame(0.0333f, finger.Move({101.f, 190.f})));
    frames.push_back(Frame(0.1f, finger.Release()));
    {
        // The block ends the writer's life before LoadReplay opens the same path.
        ReplayWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(path.string(), header, error)) << error;
        for (const auto& f : frames) writer.Write(f);
        // Close can fail and report an error of its own, so it is checked before the file is read
        // back.
        ASSERT_TRUE(writer.Close(error)) << error;
    }
    std::string error;
    auto replay = LoadReplay(path.string(), error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->header, header);
    ASSERT_EQ(replay->frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) ExpectSameBits(frames[i], replay->frames[i]);
    std::filesystem::remove(path);
}

TEST(ReplayFile, BlankLinesAndWindowsLineEndsAreAccepted) {
    std::string error;
    // Four lines give one frame: the header, an empty line ended by \r\n, the frame and a bare
    // empty line. 0.5 is exact in binary, so plain equality is enough below.
    auto replay =
        ParseReplay("suds-replay 1 seed=3 scene=Boot size=540x960\r\n\r\n0.5 --- 1 2 0\r\n\n", error);
    ASSERT_TRUE(replay) << error;
    ASSERT_EQ(replay->frames.size(), 1u);
    EXPECT_EQ(replay->frames[0].dt, 0.5f);
}

// One table row: a whole replay text, header included, and the complete error it must give. The
// error is compared in full, so rewording a message means changing its row.
struct Malformed {
    std::string text;
    std::string error;
};

class ReplayFileRefuses : public ::testing::TestWithParam<Malformed> {};

TEST_P(ReplayFileRefuses, TheFirstBadLineByNumber) {
    std::string error;
    EXPECT_FALSE(ParseReplay(GetParam().text, error));
    EXPECT_EQ(error, GetParam().error);
}

const std::string kHead = "suds-replay 1 seed=3 scene=Boot size=540x960\n";
const std::string kGood = "0.016666668 h-- 10 20 1\n";

// Some rows guard less obvious cases. nan compares false with both 0 and 1, so a test for "below 0
// or above 1" alone would let it through. 0x5 looks like a hexadecimal number but is read as width
// 0 and height 5. The 5000 digits exceed the limit of 4096 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplayFileRefuses,
    ::testing::Values(
        Malformed{"", "line 1: empty file, expected a 'suds-replay' header"},
        Malformed{"hello\n", "line 1: not a replay file (the first line must start with 'suds-replay')"},
        Malformed{"suds-replay 2 seed=3 scene=Boot size=540x960\n",
                  "line 1: unsupported replay version 2 (this build reads 1)"},
        Malformed{"suds-replay 1 seed=3 size=540x960\n", "line 1: header lacks scene="},
        Malformed{"suds-replay 1 seed=x scene=Boot size=540x960\n", "line 1: bad header field 'seed=x'"},
        Malformed{kHead + kGood + "0.016 hx- 10 20 1\n",
                  "line 3: bad pointer flags 'hx-' (expected three of h/-, p/-, r/-)"},
        Malformed{kHead + kGood + kGood + "nan --- 1 2 0\n",
                  "line 4: bad time step 'nan' (expected 0 to 1 seconds)"},
        Malformed{kHead + "-0.5 --- 1 2 0\n", "line 2: bad time step '-0.5' (expected 0 to 1 seconds)"},
        Malformed{kHead + "0.016 --- 1e9 2 0\n", "line 2: bad pointer position '1e9' '2'"},
        Malformed{kHead + "0.016 --- 1 2\n", "line 2: a frame needs: step flags x y touches (got 4 fields)"},
        Malformed{kHead + "0.016 --- 1 2 -1\n", "line 2: bad touch count '-1'"},
        Malformed{kHead + "0.016 --- 1 2 0 text=%4\n", "line 2: bad typed text '%4'"},
        Malformed{kHead + "0.016 --- 1 2 0 jump\n", "line 2: unknown frame field 'jump'"},
        Malformed{kHead + "0.016 --- 1 2 0 pause=2\n", "line 2: bad pause value '2' (expected 0 or 1)"},
        Malformed{kHead + "0.016 --- 1 2 0 enter=1\n", "line 2: 'enter' takes no value"},
        Malformed{kHead + "0.016 --- 1 2 0 size=0x5\n",
                  "line 2: bad screen size '0x5' (expected WIDTHxHEIGHT)"},
        Malformed{kHead + std::string(5000, '1') + "\n", "line 2: line is longer than 4096 characters"}));

TEST(ReplayFile, LoadNamesTheFileAndLine) {
    const auto path = std::filesystem::path(::testing::TempDir()) / "suds_bad_line.rec";
    std::ofstream(path) << kHead << kGood << "0.016 --- 1 two 0\n";
    std::string error;
    EXPECT_FALSE(LoadReplay(path.string(), error));
    EXPECT_EQ(error, path.string() + ":3: bad pointer position '1' 'two'");
    std::filesystem::remove(path);

    // The file is gone now, so the same path tests a failed open. No line was read, so the message
    // has no number, and it must replace the text still in error from the first load.
    EXPECT_FALSE(LoadReplay(path.string(), error));
    EXPECT_EQ(error, path.string() + ": cannot open the replay file (No such file or directory)");
}

// Files that are no recording at all are refused after reading at most one line: a device that
// never ends, a folder, a line without end.
TEST(ReplayFile, LoadRefusesWhatIsNoRecordingWithoutReadingItAll) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "suds_replay_special";
    std::filesystem::create_directories(dir);
    // The second line is 1 << 20, or 1048576, digits with no line end, far beyond the limit.
    std::ofstream(dir / "long.rec") << kHead << std::string(1 << 20, '7');
    // An escape sequence that would set a terminal's title; the expected message does not echo the
    // line.
    std::ofstream(dir / "escape.rec") << "\x1b]0;title\a\n";
    // /dev/zero yields zero bytes forever and never a newline, so a reader that waited for the
    // line end before checking the length would not return.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/dev/zero", "/dev/zero:1: line is longer than 4096 characters"},
        {dir.string(), dir.string() + ": is a folder, not a replay file"},
        {(dir / "long.rec").string(),
         (dir / "long.rec").string() + ":2: line is longer than 4096 characters"},
        {(dir / "escape.rec").string(),
         (dir / "escape.rec").string() +
             ":1: not a replay file (the first line must start with 'suds-replay')"},
    };
    for (const auto& [path, message] : cases) {
        std::string error;
        EXPECT_FALSE(LoadReplay(path, error)) << path;
        EXPECT_EQ(error, message);
    }
    std::filesystem::remove_all(dir);
}

// A run reads frames as it plays them: the good frames before a bad line arrive first.
TEST(ReplayFile, ReaderHandsOutFramesUntilTheFirstBadLine) {
    const std::string text = kHead + kGood + "\n" + kGood + "0.016 --- 1 2 0 jump\x1b[2J\n" + kGood;
    ReplayReader reader;
    std::string error;
    ASSERT_TRUE(reader.OpenText(text, error)) << error;
    EXPECT_EQ(reader.header().scene, "Boot");
    ReplayFrame frame;
    int frames = 0;
    while (reader.Next(frame, error)) ++frames;
    EXPECT_EQ(frames, 2);
    // The bad text is echoed escaped, never as the raw escape sequence.
    EXPECT_EQ(error, "line 5: unknown frame field 'jump\\x1b[2J'");
}

}  // namespace
}  // namespace suds::app

namespace suds::app {
namespace {

TEST(ReplayHeaderTest, TheDeveloperPageRoundTripsAndIsLeftOutWhenOff) {
    ReplayHeader plain{3, "Boot", 540, 960, false};
    ReplayHeader dev{3, "Boot", 540, 960, true};
    // With the field left out, the plain header must still read back with the flag off, as the
    // loop below checks.
    EXPECT_EQ(FormatHeader(plain).find("developer"), std::string::npos);
    for (const ReplayHeader& h : {plain, dev}) {
        ReplayHeader back;
        std::string error;
        ASSERT_TRUE(ParseHeader(FormatHeader(h), back, error)) << error;
        EXPECT_EQ(back, h);
    }
    ReplayHeader bad;
    std::string error;
    EXPECT_FALSE(ParseHeader("suds-replay 1 seed=1 scene=Boot size=540x960 developer=yes", bad, error));
}

// A plain replay of an autoplay run needs the level count, the bot's style and the designer values.
TEST(ReplayHeaderTest, AnAutoplayRunKeepsItsStudyInTheHeader) {
    ReplayHeader h{5, "Loading", 540, 960};
    h.autoplay = 12;
    h.strategy = "knife-first";
    h.skill = "none";
    // The values bring a space, brackets and a comma. Header fields are parted by spaces, so "two
    // words" has to be written escaped and restored on reading.
    h.overrides = {"CutRate.InitialPrice=80", "settings.instagramAccount=two words",
                   "CutRate.upgradePrices=[1,2]"};
    const std::string line = FormatHeader(h);
    EXPECT_EQ(line.find("two words"), std::string::npos) << "one token per value: " << line;
    ReplayHeader back;
    std::string error;
    ASSERT_TRUE(ParseHeader(line, back, error)) << error;
    EXPECT_EQ(back, h);
    EXPECT_EQ(FormatHeader(ReplayHeader{5, "Loading", 540, 960}).find("autoplay"), std::string::npos);
    for (const char* field : {"autoplay=0", "autoplay=x", "strategy=cheap", "skill=half", "set="}) {
        EXPECT_FALSE(
            ParseHeader(std::string("suds-replay 1 seed=1 scene=Boot size=540x960 ") + field, back, error))
            << field;
        EXPECT_EQ(error, std::string("bad header field '") + field + "'");
    }
}
}  // namespace
}  // namespace suds::app
