// The record/replay file: a header line, then one line per frame with its time step and input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace suds::app {

constexpr std::string_view kReplayFormat = "suds-replay";
constexpr int kReplayVersion = 1;

struct ReplayHeader {
    uint64_t seed = 1;
    std::string scene;
    int width = 540;
    int height = 960;
    bool developer = false;  // the run offered the developer page (written only when set)
    // An autoplay run: its level count, the bot's strategy and skill by name, and the designer
    // values it changed (NAME.FIELD=VALUE), so a plain replay ends where the run ended.
    std::optional<int> autoplay = std::nullopt;
    std::string strategy = {};
    std::string skill = {};
    std::vector<std::string> overrides = {};
    bool operator==(const ReplayHeader&) const = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// Everything a frame received from outside the simulation.
struct ReplayFrame {
    float dt = 0;
    PointerFrame pointer;
    std::string text;  // typed this frame
    int backspaces = 0;
    bool enter = false;
    bool escape = false;
    std::optional<ScreenSize> screenSize;  // only on frames where the window was resized
    std::optional<bool> paused;            // only on frames where the application paused or resumed
    bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
};

// Floats are written in their shortest form that reads back to the same bits.
std::string FormatHeader(const ReplayHeader& header);
std::string FormatFrame(const ReplayFrame& frame);

// A false answer leaves `error` saying what is wrong with the line (no line number).
bool ParseHeader(std::string_view line, ReplayHeader& out, std::string& error);
bool ParseFrame(std::string_view line, ReplayFrame& out, std::string& error);

// Reads a recording a line at a time, so a file of any length costs one line of memory and a line
// longer than the limit is refused as soon as it is seen, before the rest of it is read.
class ReplayReader {
public:
    ReplayReader() = default;
    ~ReplayReader();
    ReplayReader(const ReplayReader&) = delete;
    ReplayReader& operator=(const ReplayReader&) = delete;

    // Opens `path` and reads its header; false with `error` ("PATH:1: ..." or "PATH: ...").
    bool Open(const std::string& path, std::string& error);
    // The same over text in memory, which must outlive the reader; errors read "line N: ...".
    bool OpenText(std::string_view text, std::string& error);
    const ReplayHeader& header() const { return header_; }
    // The next frame; false at the end of the recording (`error` empty) or on a bad line (`error`
    // names the line).
    bool Next(ReplayFrame& frame, std::string& error);

private:
    enum class LineRead { Read, End, TooLong, Failed };
    int NextChar();
    LineRead ReadLine(std::string& line);
    bool ReadFailed() const;
    bool ReadHeader(std::string& error);
    bool Fail(const std::string& why, std::string& error) const;
    bool LineError(LineRead read, std::string& error) const;

    std::FILE* file_ = nullptr;
    std::string_view text_;
    size_t pos_ = 0;
    std::string path_;
    int lineNumber_ = 0;
    ReplayHeader header_;
};

// A whole file's text; on failure `error` is "line N: ..." for the first bad line.
std::optional<Replay> ParseReplay(std::string_view text, std::string& error);
// Reads and parses a file; on failure `error` is "PATH:N: ..." or "PATH: ...".
std::optional<Replay> LoadReplay(const std::string& path, std::string& error);

// Writes a recording as the run goes, so a crash keeps the frames played so far.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    bool Open(const std::string& path, const ReplayHeader& header, std::string& error);
    void Write(const ReplayFrame& frame);
    // False (with `error`) when anything failed to reach the file.
    bool Close(std::string& error);
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int failed_ = 0;  // errno of the first failed write
};

}  // namespace suds::app
