// Local analytics: JSON lines of level events, and remote settings read once from a JSON file.
#include "platform/LocalAnalytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Log.h"

namespace suds::platform {

namespace fs = std::filesystem;

namespace {

// A settings file far beyond this is not one a designer wrote; refuse it rather than read it all.
constexpr std::uintmax_t kMaxRemoteBytes = 1 << 20;

// Loops because one write may take only part of the text. After a failing write, errno is left for
// the caller to read.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Opens, appends one line and closes, so that every event is on disk in whole lines even if the
// game dies right after.
bool AppendLine(const fs::path& path, const std::string& line, std::string& error) {
    std::error_code ec;
    // The result is not checked, since a missing folder makes the open below fail with a reason of
    // its own.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, line);
    // Read before close, which may overwrite errno.
    if (!ok) error = std::strerror(errno);
    close(fd);
    return ok;
}

std::function<double()> SteadyClockFromNow() {
    // Captured by value, so the returned clock counts from this call. A steady clock is unaffected
    // when the system time is changed.
    auto start = std::chrono::steady_clock::now();
    return
        [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

}  // namespace

LocalAnalyticsOptions LocalAnalyticsOptions::BesidePrefs(const fs::path& prefsPath) {
    LocalAnalyticsOptions o;
    // A bare file name has an empty parent, so "prefs.db" yields plain "analytics-events.jsonl",
    // relative to the working folder.
    fs::path folder = prefsPath.parent_path();
    o.eventsPath = folder / "analytics-events.jsonl";
    o.remoteSettingsPath = folder / "remote-settings.json";
    return o;
}

LocalAnalytics::LocalAnalytics(LocalAnalyticsOptions options) : options_(std::move(options)) {
    // Append calls the clock without a check, so it must be filled here.
    if (!options_.clock) options_.clock = SteadyClockFromNow();
}

void LocalAnalytics::Append(LevelEvent event, int level) {
    // An empty events path turns off only the events; remote settings still load from their own
    // path.
    if (!options_.present || options_.eventsPath.empty()) return;
    // dump() without an indent gives a single line, so the newline added below is what separates
    // events.
    nlohmann::json line = {{"event", LevelEventName(event)}, {"level", level}, {"time", options_.clock()}};
    std::string error;
    if (AppendLine(options_.eventsPath, line.dump() + "\n", error)) {
        // A success ends the failing stretch, so the next failure is logged again.
        appendFailing_ = false;
        return;
    }
    // One line per failing stretch: a full disk must not flood the log with every event.
    if (!appendFailing_) LogWarning("Analytics: cannot write " + options_.eventsPath.string() + ": " + error);
    appendFailing_ = true;
}

void LocalAnalytics::LoadRemote() {
    // Set before anything can fail, so a missing or bad file is tried once and its error logged
    // once, not at each lookup. Later edits to the file are not picked up by this object.
    remoteLoaded_ = true;
    const fs::path& path = options_.remoteSettingsPath;
    std::error_code ec;
    // A missing file is no error: the map stays empty and lookups answer their defaults without a
    // message.
    if (path.empty() || !fs::exists(path, ec)) return;
    auto size = fs::file_size(path, ec);
    // A file of exactly 1048576 bytes is still accepted; one byte more is refused.
    if (ec || size > kMaxRemoteBytes) {
        LogError("Remote settings: " + path.string() + " is unreadable or too large; using defaults");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        LogError("Remote settings: " + path.string() + " is not a JSON object; using defaults");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        // Starts as monostate and stays so for strings, nulls, arrays, objects and numbers that do
        // not fit an int.
        RemoteValue v;
        if (value.is_boolean()) {
            v = value.get<bool>();
        } else if (value.is_number_integer() && !value.is_number_unsigned()) {
            // The parser stores non-negative integers as unsigned, so negative ones such as -5
            // arrive here.
            long long n = value.get<long long>();
            if (n >= INT_MIN && n <= INT_MAX) v = static_cast<int>(n);
        } else if (value.is_number_unsigned()) {
            unsigned long long n = value.get<unsigned long long>();
            // 3000000000 is above INT_MAX, so it stays monostate instead of wrapping to a negative
            // number.
            if (n <= INT_MAX) v = static_cast<int>(n);
        } else if (value.is_number_float()) {
            // Some tools write every number with a fraction; a whole one still means that integer.
            double d = value.get<double>();
            // 3.0 becomes 3, while 2.5 stays monostate. The range test must precede the cast,
            // because converting a double outside the int range is undefined.
            if (std::floor(d) == d && d >= INT_MIN && d <= INT_MAX) v = static_cast<int>(d);
        }
        // Unusable values are stored too, so that a lookup can warn about them rather than treat
        // the key as absent.
        remote_[key] = v;
    }
}

// Loads the file on first use. Null means the key is absent or the service is off; a monostate
// result means the key is there but unusable. The pointer refers into `remote_`, which is not
// changed after loading.
const LocalAnalytics::RemoteValue* LocalAnalytics::FindRemote(const std::string& key) {
    if (!options_.present) return nullptr;
    if (!remoteLoaded_) LoadRemote();
    auto it = remote_.find(key);
    return it != remote_.end() ? &it->second : nullptr;
}

int LocalAnalytics::RemoteInt(const std::string& key, int def) {
    const RemoteValue* v = FindRemote(key);
    if (!v) return def;
    // The stored type must match exactly: a JSON true is not read as 1, but warns and gives the
    // default.
    if (auto* i = std::get_if<int>(v)) return *i;
    LogWarning("Remote settings: \"" + key + "\" is not an integer; using " + std::to_string(def));
    return def;
}

bool LocalAnalytics::RemoteBool(const std::string& key, bool def) {
    const RemoteValue* v = FindRemote(key);
    if (!v) return def;
    // Likewise strict: a stored 1 or 0 does not count as a bool.
    if (auto* b = std::get_if<bool>(v)) return *b;
    LogWarning("Remote settings: \"" + key + "\" is not true or false; using " + (def ? "true" : "false"));
    return def;
}

}  // namespace suds::platform
