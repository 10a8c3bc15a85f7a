/*
 * Joins module and message into one line and hands it to the sink, or to stderr when the sink is
 * empty. Info, Warning and Error all go through Write, and one mutex guards both the sink and the
 * minimum level.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

void Log::Info(std::string_view module, std::string_view message) { Write(LogLevel::Info, module, message); }
void Log::Warning(std::string_view module, std::string_view message) { Write(LogLevel::Warning, module, message); }
void Log::Error(std::string_view module, std::string_view message) { Write(LogLevel::Error, module, message); }

void Log::Write(LogLevel level, std::string_view module, std::string_view message) {
    std::string line;
    line.reserve(module.size() + message.size() + 2);
    line.append(module).append(": ").append(message);
    std::lock_guard lock(LogMutex());  // the async loader logs from its worker thread
    // Errors pass whatever the minimum level is.
    if (static_cast<int>(level) < static_cast<int>(MinimumLevel()) && level != LogLevel::Error) return;
    if (CurrentSink()) {
        // The sink runs with the mutex held, so it must not call Log itself: std::mutex is not
        // recursive.
        CurrentSink()(level, line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

}  // namespace engine
