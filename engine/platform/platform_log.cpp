#include "engine/platform/platform_log.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

SDL_LogPriority PriorityOf(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return SDL_LOG_PRIORITY_INFO;
        case LogLevel::Warning: return SDL_LOG_PRIORITY_WARN;
        case LogLevel::Error: return SDL_LOG_PRIORITY_ERROR;
    }
    return SDL_LOG_PRIORITY_INFO;
}

#if !defined(__ANDROID__) && !defined(__IPHONEOS__)
// SDL's own desktop output puts "INFO: " before every line; ours stay as they were.
void BareLine(void*, int, SDL_LogPriority, const char* message) { std::fprintf(stderr, "%s\n", message); }
#endif

}  // namespace

void RouteLogThroughSdl() {
#if !defined(__ANDROID__) && !defined(__IPHONEOS__)
    SDL_LogSetOutputFunction(&BareLine, nullptr);
#endif
    // Our own levels decide what is written (Log::SetMinimumLevel), so SDL lets all of it through.
    SDL_LogSetPriority(SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO);
    Log::SetSink([](LogLevel level, std::string_view line) {
        const std::string text(line);
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, PriorityOf(level), "%s", text.c_str());
    });
}

}  // namespace engine
