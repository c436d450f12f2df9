#pragma once
// The engine log. Levels filter what is printed; the game's own debug lines go through
// `Log::info` verbatim. Tests can capture the lines with a sink.
#include <functional>
#include <sstream>
#include <string>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void write(LogLevel level, const std::string& line);
    static void debug(const std::string& line) { write(LogLevel::Debug, line); }
    static void info(const std::string& line) { write(LogLevel::Info, line); }
    static void warning(const std::string& line) { write(LogLevel::Warning, line); }
    static void error(const std::string& line) { write(LogLevel::Error, line); }

    static void setLevel(LogLevel level);
    static LogLevel level();
    /// Replaces the output (stderr by default); returns the previous sink.
    static Sink setSink(Sink sink);
    /// Number of errors logged since start (or since the last reset); tests read it.
    static int errorCount();
    static void resetErrorCount();
};

/// Concatenates its arguments with operator<<: str("x = ", 3).
template <typename... Args> std::string str(const Args&... args) {
    std::ostringstream os;
    (os << ... << args);
    return os.str();
}

} // namespace eng
