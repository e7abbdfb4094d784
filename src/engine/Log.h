// The log: info, warning and error lines sent to every attached sink.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace suds {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Writes "[level] text" lines to standard error.
class StderrSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

// Keeps every line in memory, for tests.
class CaptureSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view text) override {
        lines.push_back({level, std::string(text)});
    }
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view exact) const;
    void Clear() { lines.clear(); }
    std::vector<Line> lines;
};

class Log {
public:
    void AddSink(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }
    void RemoveSink(const LogSink* sink);
    void ClearSinks() { sinks_.clear(); }
    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

// The current engine's log (standard error when no engine exists).
void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

}  // namespace suds
