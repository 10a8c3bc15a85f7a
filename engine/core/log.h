#pragma once
// Every log line carries its module: "scene: Level1.json: /objects/3: ...".
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;
    static void Info(std::string_view module, std::string_view message);
    static void Warning(std::string_view module, std::string_view message);
    static void Error(std::string_view module, std::string_view message);
    static void Write(LogLevel level, std::string_view module, std::string_view message);
    // Replaces the sink (stderr by default); returns the old one. Tests capture lines with this.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (tests and benchmarks quieten the engine).
    static void SetMinimumLevel(LogLevel level);
};

}  // namespace engine
