// The URL check and the two URL openers.
#include "platform/UrlOpener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

// Checks a URL and then either records it or hands it to a separate program. CheckUrl is the gate
// for both openers: it returns a reason for refusal, which Refuse logs, or nothing when the URL
// may go on. SystemUrlOpener starts its program without waiting and keeps the process id in
// running_. Finished children are collected later, on the next open, in the destructor or in
// WaitForOpeners.
extern char** environ;

namespace suds::platform {

namespace {

// Generous for any link the game opens, and far below what an argument vector can carry.
constexpr size_t kMaxUrlLength = 8192;

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Upper case is folded first, so 'B' and 'b' both give 11. -1 marks a character that is no hex
// digit.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsSchemeText(std::string_view s) {
    if (s.empty() || !IsAlpha(s[0])) return false;
    for (char c : s) {
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// Unreserved, reserved and '%': every character a URL may hold without encoding.
bool IsUrlChar(char c) {
    if (IsAlpha(c) || IsDigit(c)) return true;
    // strchr also matches the terminating zero of the list, so a zero byte has to be excluded
    // separately.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

bool SameScheme(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

std::optional<std::string> CheckCharacters(std::string_view url) {
    for (size_t i = 0; i < url.size(); ++i) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and defeat the
        // comparisons below.
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= 0x20 || c == 0x7f) return "it contains whitespace or a control character";
        if (c >= 0x80) return "it contains a non-ASCII byte";
        // Control and non-ASCII bytes have already returned above, so the character quoted in the
        // reason is printable.
        if (!IsUrlChar(url[i])) return std::string("it contains the character '") + url[i] + "'";
        if (url[i] != '%') continue;
        // A '%' too near the end gets -1 for the missing digit, so "%4" at the end is refused like
        // "%zz".
        int hi = i + 1 < url.size() ? HexValue(url[i + 1]) : -1;
        int lo = i + 2 < url.size() ? HexValue(url[i + 2]) : -1;
        if (hi < 0 || lo < 0) return "it contains a '%' not followed by two hex digits";
        // "%0A" gives 0 * 16 + 10 = 10, below 0x20, and is refused.
        int decoded = hi * 16 + lo;
        if (decoded < 0x20 || decoded == 0x7f) return "it contains an encoded control character";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckUrl(std::string_view url, std::string_view expectedScheme) {
    if (!IsSchemeText(expectedScheme)) return "the expected scheme is not a valid scheme";
    if (url.size() > kMaxUrlLength) return "it is too long";
    if (auto bad = CheckCharacters(url)) return bad;
    size_t colon = url.find(':');
    // A leading colon leaves an empty scheme, which IsSchemeText rejects.
    if (colon == std::string_view::npos || !IsSchemeText(url.substr(0, colon))) return "it has no scheme";
    if (!SameScheme(url.substr(0, colon), expectedScheme)) {
        return "its scheme is not \"" + std::string(expectedScheme) + "\"";
    }
    if (colon + 1 == url.size()) return "it is only a scheme";
    return std::nullopt;
}

// The URL itself stays out of the log: links can carry tokens.
static bool Refuse(const std::string& why) {
    LogError("Refused to open a URL: " + why);
    return false;
}

bool RecordingUrlOpener::OpenUrl(const std::string& url, const std::string& expectedScheme) {
    if (auto why = CheckUrl(url, expectedScheme)) {
        ++refused;
        return Refuse(*why);
    }
    opened.push_back(url);
    return true;
}

SystemUrlOpener::~SystemUrlOpener() {
    ReapFinished();
}

bool SystemUrlOpener::OpenUrl(const std::string& url, const std::string& expectedScheme) {
    if (auto why = CheckUrl(url, expectedScheme)) return Refuse(*why);
    // Collecting finished openers before each start keeps them from piling up as zombies.
    ReapFinished();

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The opener starts with no inherited blocked or ignored signals.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // The mask and the default set take effect only when these flags are set.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = program_;
    // argv needs writable strings, hence the local copies.
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns the error number itself, so strerror takes rc and not errno.
    if (rc != 0) {
        LogError("Cannot open a URL: starting " + program_ + " failed: " + std::strerror(rc));
        return false;
    }
    running_.push_back(pid);
    return true;
}

void SystemUrlOpener::ReapFinished() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        // WNOHANG returns 0 for a child still running, which stays in the list; ECHILD means there
        // is no such child left to wait for, so its id is dropped.
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

int SystemUrlOpener::WaitForOpeners() {
    int succeeded = 0;
    for (pid_t pid : running_) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid, &status, 0);
        } while (r < 0 && errno == EINTR);
        if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
    }
    running_.clear();
    return succeeded;
}

}  // namespace suds::platform
