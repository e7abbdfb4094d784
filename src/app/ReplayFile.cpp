// Writing and strict reading of record/replay files.
#include "app/ReplayFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/BotStyle.h"
#include "app/Printable.h"

namespace suds::app {

namespace {

// Turns recorded runs into lines of text and back: one header line, then one line per frame. The
// Format functions build lines that ParseHeader and ParseFrame accept again, so a new field has to
// be added on both sides. ReplayReader pulls characters from a file or a text, cuts them into
// lines, counts them and puts the place in front of a parser's complaint. ReplayWriter remembers
// the first write error and reports it at Close. A reader or writer has to be opened before frames
// pass through it.
constexpr size_t kMaxLineLength = 4096;
// Upper bound in seconds for a frame's time step; ParseFrame refuses anything above it rather than
// clamping.
constexpr float kMaxStep = 1.f;  // a windowed run clamps far below this
constexpr float kMaxCoordinate = 1e6f;
constexpr int kMaxTouches = 10;
constexpr int kMaxSide = 8192;

std::string Quoted(std::string_view s) {
    return Quote(s, 40);
}

// Splits at runs of spaces, so doubled, leading and trailing spaces give no empty tokens. A tab is
// not a separator. The views point into `line`, which must outlive them.
std::vector<std::string_view> SplitSpaces(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        // After trailing spaces both indices stand at the end of the line, and nothing is pushed.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Scene names and typed text may hold spaces and any byte; the file keeps one token per value.
std::string Escape(std::string_view s) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a byte such as 0xC3 must compare as above 0x7F and give the table
    // indices 12 and 3, not negative ones.
    for (unsigned char c : s) {
        // The percent sign is escaped too, or Unescape would take a literal one for the start of a
        // code. "Level 1" becomes "Level%201". An equals sign may stay, because SplitField cuts at
        // the first one only.
        if (c > 0x20 && c < 0x7F && c != '%') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reverses Escape, accepting hex digits of either case. On false, `out` holds the part decoded so
// far, so callers must drop it.
bool Unescape(std::string_view s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must exist: in "%41" the sign is at 0 and 0 + 2 is below the size 3, while
        // "%4" is refused.
        if (i + 2 >= s.size()) return false;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// to_chars without a precision writes the shortest text that reads back as the same float,
// whatever the locale, so a replayed step or position equals the recorded one exactly.
std::string FormatFloat(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole token must be used up, so "1.5s" fails. from_chars also reads "inf" and "nan",
    // which would slip past later range checks, hence the isfinite test.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

template <class T>
bool ParseWhole(std::string_view s, T& out) {
    // from_chars would take a minus for signed types; refusing signs here means callers need to
    // check only for zero and the upper limit. A number too big for T fails through `ec`.
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseSize(std::string_view s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    // For "1280x720" the split is at 4, giving 1280 and 720. In "1280x720x2" the second part is
    // "720x2", which ParseWhole refuses. The sides may be partly written on failure.
    return ParseWhole(s.substr(0, x), w) && ParseWhole(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxSide && h <= kMaxSide;
}

// key=value, or a bare key (value empty, hasValue false).
struct Field {
    std::string_view key;
    std::string_view value;
    bool hasValue = false;
};

Field SplitField(std::string_view token) {
    const size_t eq = token.find('=');
    if (eq == std::string_view::npos) return {token, {}, false};
    // Cuts at the first equals sign, so "set=a=b" has the key "set" and the value "a=b". "enter="
    // counts as having a value, though an empty one.
    return {token.substr(0, eq), token.substr(eq + 1), true};
}

// Each position takes its own letter or a dash: "h-r" is held and released but not pressed, while
// "ph-" is refused because the order is fixed.
bool ParsePointerFlags(std::string_view s, PointerFrame& p) {
    if (s.size() != 3) return false;
    auto flag = [&](char c, char on, bool& out) {
        if (c == on) {
            out = true;
            return true;
        }
        out = false;
        return c == '-';
    };
    return flag(s[0], 'h', p.held) && flag(s[1], 'p', p.pressed) && flag(s[2], 'r', p.released);
}

// Reads one optional field after the five fixed ones. Unknown keys are errors rather than skipped.
// When a key is repeated, the later value replaces the earlier one.
bool ParseFrameExtra(const Field& f, ReplayFrame& out, std::string& error) {
    auto needValue = [&]() {
        if (!f.hasValue) error = Quoted(f.key) + " needs a value";
        return f.hasValue;
    };
    auto noValue = [&]() {
        if (f.hasValue) error = Quoted(f.key) + " takes no value";
        return !f.hasValue;
    };
    if (f.key == "text") {
        if (!needValue()) return false;
        if (!Unescape(f.value, out.text) || out.text.empty()) {
            error = "bad typed text " + Quoted(f.value);
            return false;
        }
    } else if (f.key == "back") {
        if (!needValue()) return false;
        // Zero is refused because FormatFrame leaves the field out when there are no backspaces.
        if (!ParseWhole(f.value, out.backspaces) || out.backspaces <= 0 || out.backspaces > 1000) {
            error = "bad backspace count " + Quoted(f.value);
            return false;
        }
    } else if (f.key == "enter") {
        if (!noValue()) return false;
        out.enter = true;
    } else if (f.key == "escape") {
        if (!noValue()) return false;
        out.escape = true;
    } else if (f.key == "size") {
        ScreenSize size;
        if (!needValue()) return false;
        if (!ParseSize(f.value, size.width, size.height)) {
            error = "bad screen size " + Quoted(f.value) + " (expected WIDTHxHEIGHT)";
            return false;
        }
        out.screenSize = size;
    } else if (f.key == "pause") {
        if (!needValue()) return false;
        if (f.value != "0" && f.value != "1") {
            error = "bad pause value " + Quoted(f.value) + " (expected 0 or 1)";
            return false;
        }
        // Assigning makes the optional present, so "pause=0" stays distinct from a frame without
        // the field.
        out.paused = f.value == "1";
    } else {
        error = "unknown frame field " + Quoted(f.key);
        return false;
    }
    return true;
}

// The autoplay fields of a header, each only when the run had it.
std::string FormatAutoplayFields(const ReplayHeader& h) {
    std::string out;
    if (h.autoplay) out += " autoplay=" + std::to_string(*h.autoplay);
    if (!h.strategy.empty()) out += " strategy=" + Escape(h.strategy);
    if (!h.skill.empty()) out += " skill=" + Escape(h.skill);
    // One field per override, in order; ParseAutoplayField appends them in the same order.
    for (const std::string& o : h.overrides) out += " set=" + Escape(o);
    return out;
}

// One autoplay field of a header; false when `f` is none of them or its value is bad.
bool ParseAutoplayField(const Field& f, ReplayHeader& h) {
    if (!f.hasValue) return false;
    if (f.key == "autoplay") {
        int n = 0;
        if (!ParseWhole(f.value, n) || n < 1 || n > 100000) return false;
        h.autoplay = n;
        return true;
    }
    if (f.key == "strategy") return StrategyNamed(f.value) && Unescape(f.value, h.strategy);
    if (f.key == "skill") return SkillNamed(f.value) && Unescape(f.value, h.skill);
    if (f.key == "set") {
        std::string text;
        if (!Unescape(f.value, text) || text.empty()) return false;
        h.overrides.push_back(std::move(text));
        return true;
    }
    return false;
}

}  // namespace

std::string FormatHeader(const ReplayHeader& h) {
    return std::string(kReplayFormat) + " " + std::to_string(kReplayVersion) +
           " seed=" + std::to_string(h.seed) + " scene=" + Escape(h.scene) +
           " size=" + std::to_string(h.width) + "x" + std::to_string(h.height) +
           (h.developer ? " developer=1" : "") + FormatAutoplayFields(h);
}

// The five fixed fields come first, the optional ones only when they hold something. A held, just
// pressed pointer at 120.5, 300 with one touch and a step of 0.5 gives "0.5 hp- 120.5 300 1".
std::string FormatFrame(const ReplayFrame& f) {
    const PointerFrame& p = f.pointer;
    std::string line = FormatFloat(f.dt) + " ";
    line += p.held ? 'h' : '-';
    line += p.pressed ? 'p' : '-';
    line += p.released ? 'r' : '-';
    line += " " + FormatFloat(p.position.x) + " " + FormatFloat(p.position.y) + " " +
            std::to_string(p.touchCount);
    if (!f.text.empty()) line += " text=" + Escape(f.text);
    if (f.backspaces > 0) line += " back=" + std::to_string(f.backspaces);
    if (f.enter) line += " enter";
    if (f.escape) line += " escape";
    if (f.screenSize)
        line += " size=" + std::to_string(f.screenSize->width) + "x" + std::to_string(f.screenSize->height);
    if (f.paused) line += *f.paused ? " pause=1" : " pause=0";
    return line;
}

bool ParseHeader(std::string_view line, ReplayHeader& out, std::string& error) {
    const auto tokens = SplitSpaces(line);
    if (tokens.empty() || tokens[0] != kReplayFormat) {
        error = "not a replay file (the first line must start with '" + std::string(kReplayFormat) + "')";
        return false;
    }
    int version = 0;
    if (tokens.size() < 2 || !ParseWhole(tokens[1], version)) {
        error = "missing format version after '" + std::string(kReplayFormat) + "'";
        return false;
    }
    if (version != kReplayVersion) {
        error = "unsupported replay version " + std::to_string(version) + " (this build reads " +
                std::to_string(kReplayVersion) + ")";
        return false;
    }
    // Filled locally and copied to `out` at the end, so a refused header leaves the caller's one
    // untouched.
    ReplayHeader h;
    bool haveSeed = false, haveScene = false, haveSize = false;
    for (size_t i = 2; i < tokens.size(); ++i) {
        const Field f = SplitField(tokens[i]);
        if (f.key == "seed" && f.hasValue && ParseWhole(f.value, h.seed)) {
            haveSeed = true;
        } else if (f.key == "scene" && f.hasValue && Unescape(f.value, h.scene) && !h.scene.empty()) {
            haveScene = true;
        } else if (f.key == "size" && f.hasValue && ParseSize(f.value, h.width, h.height)) {
            haveSize = true;
        } else if (f.key == "developer" && f.hasValue && (f.value == "0" || f.value == "1")) {
            // A known key with a bad value fails its own branch and falls through to
            // ParseAutoplayField, which refuses the key and so yields the "bad header field"
            // error.
            h.developer = f.value == "1";
        } else if (!ParseAutoplayField(f, h)) {
            error = "bad header field " + Quoted(tokens[i]);
            return false;
        }
    }
    if (!haveSeed || !haveScene || !haveSize) {
        error = std::string("header lacks ") + (!haveSeed ? "seed=" : !haveScene ? "scene=" : "size=");
        return false;
    }
    out = h;
    return true;
}

bool ParseFrame(std::string_view line, ReplayFrame& out, std::string& error) {
    const auto tokens = SplitSpaces(line);
    if (tokens.size() < 5) {
        error = "a frame needs: step flags x y touches (got " + std::to_string(tokens.size()) + " fields)";
        return false;
    }
    ReplayFrame f;
    if (!ParseFloat(tokens[0], f.dt) || f.dt < 0 || f.dt > kMaxStep) {
        error = "bad time step " + Quoted(tokens[0]) + " (expected 0 to 1 seconds)";
        return false;
    }
    if (!ParsePointerFlags(tokens[1], f.pointer)) {
        error = "bad pointer flags " + Quoted(tokens[1]) + " (expected three of h/-, p/-, r/-)";
        return false;
    }
    if (!ParseFloat(tokens[2], f.pointer.position.x) || !ParseFloat(tokens[3], f.pointer.position.y) ||
        std::fabs(f.pointer.position.x) > kMaxCoordinate ||
        std::fabs(f.pointer.position.y) > kMaxCoordinate) {
        error = "bad pointer position " + Quoted(tokens[2]) + " " + Quoted(tokens[3]);
        return false;
    }
    // No check below zero is needed, since ParseWhole takes no minus sign.
    if (!ParseWhole(tokens[4], f.pointer.touchCount) || f.pointer.touchCount > kMaxTouches) {
        error = "bad touch count " + Quoted(tokens[4]);
        return false;
    }
    for (size_t i = 5; i < tokens.size(); ++i)
        if (!ParseFrameExtra(SplitField(tokens[i]), f, error)) return false;
    out = std::move(f);
    return true;
}

ReplayReader::~ReplayReader() {
    if (file_) std::fclose(file_);
}

bool ReplayReader::Open(const std::string& path, std::string& error) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_ = path;
    lineNumber_ = 0;
    std::error_code ec;
    // On some systems fopen succeeds on a folder and only reading fails, so this is asked first.
    // If the query itself fails it answers false, and fopen gives the reason.
    if (std::filesystem::is_directory(path, ec)) {
        error = Printable(path) + ": is a folder, not a replay file";
        return false;
    }
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        error = Printable(path) + ": cannot open the replay file (" + std::strerror(errno) + ")";
        return false;
    }
    return ReadHeader(error);
}

bool ReplayReader::OpenText(std::string_view text, std::string& error) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
    text_ = text;
    pos_ = 0;
    lineNumber_ = 0;
    return ReadHeader(error);
}

int ReplayReader::NextChar() {
    if (file_) return std::getc(file_);
    // The cast keeps a 0xFF byte at 255; as a signed char it could equal EOF and end the text
    // early.
    return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : EOF;
}

// One more character than the limit is read, so that a Windows line end still fits; anything
// longer is refused before the rest of it is read.
ReplayReader::LineRead ReplayReader::ReadLine(std::string& line) {
    line.clear();
    int c = NextChar();
    // End is reported only when no character is left, so a final newline adds no empty line, and a
    // last line without one still counts as Read.
    if (c == EOF) return ReadFailed() ? LineRead::Failed : LineRead::End;
    ++lineNumber_;
    for (; c != EOF && c != '\n'; c = NextChar()) {
        if (line.size() > kMaxLineLength) return LineRead::TooLong;
        line += static_cast<char>(c);
    }
    if (c == EOF && ReadFailed()) return LineRead::Failed;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.size() > kMaxLineLength ? LineRead::TooLong : LineRead::Read;
}

bool ReplayReader::ReadFailed() const {
    return file_ && std::ferror(file_);
}

bool ReplayReader::Fail(const std::string& why, std::string& error) const {
    // "PATH:7: ..." is the form editors jump to.
    const std::string where = path_.empty() ? "line " : Printable(path_) + ":";
    error = where + std::to_string(lineNumber_) + ": " + why;
    return false;
}

bool ReplayReader::LineError(LineRead read, std::string& error) const {
    if (read == LineRead::TooLong)
        return Fail("line is longer than " + std::to_string(kMaxLineLength) + " characters", error);
    error = (path_.empty() ? std::string("the text") : Printable(path_)) + ": cannot read the replay file";
    return false;
}

bool ReplayReader::ReadHeader(std::string& error) {
    std::string line, why;
    const LineRead read = ReadLine(line);
    if (read == LineRead::End) {
        lineNumber_ = 1;
        return Fail("empty file, expected a '" + std::string(kReplayFormat) + "' header", error);
    }
    if (read != LineRead::Read) return LineError(read, error);
    if (!ParseHeader(line, header_, why)) return Fail(why, error);
    return true;
}

// False means either the end or a failure; `error` is empty at the end and filled on a failure.
// That is why it is cleared first. Blank lines still count towards the line number.
bool ReplayReader::Next(ReplayFrame& frame, std::string& error) {
    error.clear();
    std::string line, why;
    for (;;) {
        const LineRead read = ReadLine(line);
        if (read == LineRead::End) return false;
        if (read != LineRead::Read) return LineError(read, error);
        if (line.find_first_not_of(' ') == std::string::npos) continue;  // a blank line holds no frame
        if (!ParseFrame(line, frame, why)) return Fail(why, error);
        return true;
    }
}

namespace {

std::optional<Replay> ReadAll(ReplayReader& reader, std::string& error) {
    Replay replay;
    replay.header = reader.header();
    ReplayFrame frame;
    while (reader.Next(frame, error)) replay.frames.push_back(frame);
    // Next stops the loop in both cases, and the error text tells them apart; a replay with a bad
    // frame is dropped whole.
    if (!error.empty()) return std::nullopt;
    return replay;
}

}  // namespace

std::optional<Replay> ParseReplay(std::string_view text, std::string& error) {
    ReplayReader reader;
    if (!reader.OpenText(text, error)) return std::nullopt;
    return ReadAll(reader, error);
}

std::optional<Replay> LoadReplay(const std::string& path, std::string& error) {
    ReplayReader reader;
    if (!reader.Open(path, error)) return std::nullopt;
    return ReadAll(reader, error);
}

// A destructor cannot report, so whoever needs to know whether the record is complete must call
// Close first.
ReplayWriter::~ReplayWriter() {
    std::string ignored;
    Close(ignored);
}

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
    std::string ignored;
    // Ends an earlier recording before its handle is overwritten; an error from that one is
    // dropped here.
    Close(ignored);
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = Printable(path) + ": cannot write the record file (" + std::strerror(errno) + ")";
        return false;
    }
    path_ = path;
    failed_ = 0;
    const std::string line = FormatHeader(header) + "\n";
    // A failed header write does not fail Open; it is kept and comes out at Close.
    if (std::fputs(line.c_str(), file_) < 0) failed_ = errno;
    return true;
}

void ReplayWriter::Write(const ReplayFrame& frame) {
    if (!file_) return;
    const std::string line = FormatFrame(frame) + "\n";
    // Keeps the first error, as later ones are often just its consequences. Without an open file,
    // Write does nothing.
    if (std::fputs(line.c_str(), file_) < 0 && failed_ == 0) failed_ = errno;
}

bool ReplayWriter::Close(std::string& error) {
    if (!file_) return true;
    // fclose flushes buffered output, so a full disk may show up only here. The handle is gone
    // even when it fails, so it is cleared either way, and a second Close returns true.
    if (std::fclose(file_) != 0 && failed_ == 0) failed_ = errno;
    file_ = nullptr;
    if (failed_ != 0) {
        error = Printable(path_) + ": the record file could not be written completely (" +
                std::strerror(failed_) + ")";
        return false;
    }
    return true;
}

}  // namespace suds::app
