/*
 * Passes log lines at or above the current level to one replaceable sink, with level, sink and
 * error count shared by the whole process.
 */
#include "engine/core/log.hpp"

#include <cstdio>

namespace eng {

namespace {
LogLevel g_level = LogLevel::Info;
int g_errors = 0;
const char* prefix(LogLevel l) {
    switch (l) {
    case LogLevel::Debug:
        return "[debug] ";
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "[warning] ";
    case LogLevel::Error:
        return "[error] ";
    default:
        return "";
    }
}
// A function-local static, so it is ready even for logging during static initialisation.
Log::Sink& sink() {
    static Log::Sink s = [](LogLevel l, const std::string& line) {
        std::fprintf(stderr, "%s%s\n", prefix(l), line.c_str());
    };
    return s;
}
} // namespace

void Log::write(LogLevel level, const std::string& line) {
    // Counted before the filter, so errors that are not printed still show in errorCount().
    if (level == LogLevel::Error) ++g_errors;
    if (level < g_level) return;
    // An empty sink drops the line.
    if (sink()) sink()(level, line);
}

void Log::setLevel(LogLevel level) {
    g_level = level;
}
LogLevel Log::level() {
    return g_level;
}
Log::Sink Log::setSink(Sink s) {
    Sink old = sink();
    sink() = std::move(s);
    return old;
}
int Log::errorCount() {
    return g_errors;
}
void Log::resetErrorCount() {
    g_errors = 0;
}

} // namespace eng
