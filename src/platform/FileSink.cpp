// The file log sink.
#include "platform/FileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

namespace suds::platform {

namespace {

std::string UtcTimestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps only the part below one second: 1714564800123 ms since the epoch leaves
    // 123.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    // The date and time take 19 characters, so the suffix starts at buf + 19; 7 ms is padded to
    // ".007Z", which keeps stamps equally wide.
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", static_cast<int>(ms));
    return buf;
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
}

}  // namespace

std::shared_ptr<FileSink> FileSink::Open(const std::filesystem::path& path) {
    std::error_code ec;
    // A failure here is not checked: the open below then fails too, and its errno gives the logged
    // reason.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogError("Log: cannot open " + path.string() + ": " + std::strerror(errno));
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<FileSink>(new FileSink(fd));
}

FileSink::~FileSink() {
    close(fd_);
}

void FileSink::Write(LogLevel level, std::string_view text) {
    std::string line = UtcTimestamp() + " [" + LogLevelName(level) + "] ";
    AppendEscaped(line, text);
    // Added after the escaping, so this is the line's one raw newline.
    line += '\n';
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = write(fd_, p, left);
        // A signal arrived before any byte was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        // Nowhere sensible to report a failing log now; the line is dropped and the run says so at its end.
        if (n <= 0) {
            // Only the first failure is kept. A write that returns 0 sets no errno, so EIO stands
            // in for it.
            if (writeError_ == 0) writeError_ = n < 0 ? errno : EIO;
            return;
        }
        // A write may take only part of the line; the next pass continues from there.
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace suds::platform
