// The log and its standard sinks.
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"

namespace suds {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void StderrSink::Write(LogLevel level, std::string_view text) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
}

bool CaptureSink::Contains(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

int CaptureSink::Count(std::string_view exact) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == exact; }));
}

void Log::RemoveSink(const LogSink* sink) {
    std::erase_if(sinks_, [&](const std::shared_ptr<LogSink>& s) { return s.get() == sink; });
}

void Log::Write(LogLevel level, std::string_view text) {
    auto sinks = sinks_;
    for (auto& s : sinks) s->Write(level, text);
}

static void WriteCurrent(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::TryGet()) {
        e->log.Write(level, text);
    } else {
        StderrSink().Write(level, text);
    }
}

void LogInfo(std::string_view text) {
    WriteCurrent(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
    WriteCurrent(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
    WriteCurrent(LogLevel::Error, text);
}

}  // namespace suds
