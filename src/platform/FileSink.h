// A log sink that appends timestamped lines to a file.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/Log.h"

namespace suds::platform {

// Lines read "2024-05-01T12:00:00.123Z [level] text". Each line is written with one append, so
// lines stay whole even when the game dies; newlines inside a text are escaped, so that a text
// cannot forge a line of its own.
class FileSink : public LogSink {
public:
    // Null (and an error on the current log) when the file cannot be opened for appending.
    static std::shared_ptr<FileSink> Open(const std::filesystem::path& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    void Write(LogLevel level, std::string_view text) override;
    // errno of the first line that could not be written whole; 0 while every line reached the file.
    int writeError() const { return writeError_; }

private:
    explicit FileSink(int fd) : fd_(fd) {}
    int fd_;
    int writeError_ = 0;
};

}  // namespace suds::platform
