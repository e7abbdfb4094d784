// The log and its standard sinks.
#include "engine/Log.h"

#include <algorithm>
#include <array>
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
    // A sink may add or remove sinks while it writes, so the line goes to the sinks as they were;
    // the usual few are held on the stack, which keeps logging free of allocation.
    constexpr size_t kOnStack = 8;
    if (sinks_.size() <= kOnStack) {
        std::array<std::shared_ptr<LogSink>, kOnStack> held;
        const size_t n = sinks_.size();
        std::copy(sinks_.begin(), sinks_.end(), held.begin());
        for (size_t i = 0; i < n; ++i) held[i]->Write(level, text);
        return;
    }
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
