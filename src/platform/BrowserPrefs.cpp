// The browser's preferences store: one stored text, checked by a hash of its lines.
#include "platform/BrowserPrefs.h"

#include <bit>
#include <chrono>
#include <cinttypes>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "engine/Log.h"

namespace suds::platform {

namespace {

// Turns the preferences into one checked text and back, and keeps that text under one key of the
// browser storage. The text is this header, one line of type, key and value for each preference,
// and an end line with a hash of all that precedes it. Open reads and decodes it once, after which
// the values live in memory, and Commit encodes the whole set again. Encode and Decode must change
// together, because a text that Decode refuses is treated as damaged and the game starts from
// defaults.
constexpr const char* kHeader = "suds-prefs 1";

// Written by Encode and recomputed by Decode, so a change to either constant makes texts stored
// earlier read as damaged.
uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Keys and strings with %XX for '%', spaces, control characters and anything past ASCII, so every
// field is one word.
std::string Escape(const std::string& s) {
    std::string out;
    // Unsigned, so a byte past ASCII prints as two hex digits and fits the four-char buffer with
    // its '%' and terminator. "a b" becomes "a%20b".
    for (unsigned char c : s) {
        if (c <= ' ' || c == '%' || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    // An empty field would leave the line one word short and Decode would refuse it. A real
    // percent sign is written "%25", so the two cannot be confused.
    return out.empty() ? "%" : out;  // a lone '%' is the empty string
}

bool Unescape(const std::string& s, std::string& out) {
    out.clear();
    if (s == "%") return true;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Two digits must follow the '%': "%41" gives 'A', while "%4" is refused. The digits are
        // taken in upper case alone, as Escape writes them.
        if (i + 2 >= s.size()) return false;
        unsigned v = 0;
        for (int k = 1; k <= 2; ++k) {
            const char c = s[i + static_cast<size_t>(k)];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<unsigned>(c - '0');
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
        }
        out += static_cast<char>(v);
        // Skips the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

std::string UtcNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

std::string BrowserPrefs::Encode(const MemoryPrefs& prefs) {
    std::string body = std::string(kHeader) + "\n";
    for (const auto& [key, value] : prefs.Values()) {
        char buf[32];
        if (const int* i = std::get_if<int>(&value)) {
            body += "i " + Escape(key) + " " + std::to_string(*i) + "\n";
        } else if (const float* f = std::get_if<float>(&value)) {
            // The float's bits, so a value reads back exactly.
            std::snprintf(buf, sizeof buf, "%08" PRIx32, std::bit_cast<uint32_t>(*f));
            // Always eight lower-case hex digits, which is what Decode demands: 1.0 is stored as
            // 3f800000.
            body += "f " + Escape(key) + " " + buf + "\n";
        } else {
            body += "s " + Escape(key) + " " + Escape(std::get<std::string>(value)) + "\n";
        }
    }
    char end[40];
    // The hash covers the header and the last newline of the body, so Decode has to cut the body
    // at exactly the same place.
    std::snprintf(end, sizeof end, "end %016" PRIx64 "\n", Fnv1a(body));
    return body + end;
}

bool BrowserPrefs::Decode(const std::string& text, MemoryPrefs& into) {
    // The last match is wanted, because a key named "end" puts the same four characters in a value
    // line, as in "i end 5".
    const size_t endLine = text.rfind("end ");
    if (text.rfind(std::string(kHeader) + "\n", 0) != 0 || endLine == std::string::npos) return false;
    const std::string body = text.substr(0, endLine);
    char expected[40];
    std::snprintf(expected, sizeof expected, "end %016" PRIx64 "\n", Fnv1a(body));
    // Comparing the whole tail also refuses a missing final newline or anything added after the
    // hash.
    if (text.substr(endLine) != expected) return false;
    // Values are gathered here first, so a bad line halfway through leaves `into` untouched.
    MemoryPrefs values;
    std::istringstream lines(body.substr(std::string(kHeader).size() + 1));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string type, rawKey, rawValue, extra, key;
        // Exactly three words are accepted, which holds because Escape leaves no spaces and no
        // empty fields.
        if (!(words >> type >> rawKey >> rawValue) || (words >> extra) || !Unescape(rawKey, key))
            return false;
        if (type == "i") {
            int v = 0;
            const auto [end, ec] = std::from_chars(rawValue.data(), rawValue.data() + rawValue.size(), v);
            // The number must use up the whole word: "12x" parses as 12 but stops early, and a
            // value too large for int sets ec.
            if (ec != std::errc() || end != rawValue.data() + rawValue.size()) return false;
            values.SetInt(key, v);
        } else if (type == "f") {
            // Eight digits fill the 32 bits exactly, so the shifts below lose nothing.
            if (rawValue.size() != 8) return false;
            uint32_t bits = 0;
            for (char c : rawValue) {
                bits <<= 4;
                if (c >= '0' && c <= '9')
                    bits |= static_cast<uint32_t>(c - '0');
                else if (c >= 'a' && c <= 'f')
                    bits |= static_cast<uint32_t>(c - 'a' + 10);
                else
                    return false;
            }
            values.SetFloat(key, std::bit_cast<float>(bits));
        } else if (type == "s") {
            std::string value;
            if (!Unescape(rawValue, value)) return false;
            values.SetString(key, value);
        } else {
            return false;
        }
    }
    for (const auto& [key, value] : values.Values()) {
        if (const int* i = std::get_if<int>(&value))
            into.SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            into.SetFloat(key, *f);
        else
            into.SetString(key, std::get<std::string>(value));
    }
    return true;
}

std::unique_ptr<BrowserPrefs> BrowserPrefs::Open(BrowserStorage& storage, std::string key,
                                                 std::function<std::string()> now) {
    // The store keeps a reference to `storage`, which must outlive it. The key is copied, not
    // moved, because it is still needed below.
    std::unique_ptr<BrowserPrefs> prefs(new BrowserPrefs(storage, key));
    const std::optional<std::string> stored = storage.Read(key);
    // Nothing stored is an ordinary first run and gives an empty store without a warning.
    if (!stored || Decode(*stored, *prefs)) return prefs;
    prefs->DeleteAll();
    prefs->setAside_ = key + ".damaged-" + (now ? now() : UtcNow());
    std::string error;
    // The copy is written before the original is removed, so a refused write loses nothing.
    if (storage.Write(prefs->setAside_, *stored, error)) {
        storage.Remove(key);
        LogWarning("Preferences in browser storage '" + key + "' are damaged: kept as '" + prefs->setAside_ +
                   "'; starting from first-run defaults");
    } else {
        // No room to keep a copy: the damaged text stays where it is until the first save replaces it.
        LogWarning("Preferences in browser storage '" + key + "' are damaged and could not be set aside (" +
                   error + "); starting from first-run defaults");
        // Cleared so that setAsideKey names a key only when a copy was really made there.
        prefs->setAside_.clear();
    }
    return prefs;
}

bool BrowserPrefs::Commit() {
    MemoryPrefs::Commit();
    std::string error;
    if (storage_.Write(key_, Encode(*this), error)) {
        // Logs just when the outcome changes: three refused saves followed by a good one give one
        // warning and one notice.
        if (failing_) LogInfo("Preferences are saved to browser storage again");
        failing_ = false;
        return true;
    }
    if (!failing_) LogWarning("Preferences could not be saved to browser storage: " + error);
    failing_ = true;
    // The values stay in memory, and the next save writes the full set, so nothing needs to be
    // queued.
    return false;
}

}  // namespace suds::platform
