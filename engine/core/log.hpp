#pragma once
// The debug log. Every line is kept so tests and the console can read what
// was logged; a sink may echo lines as they come.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::int64_t frame;
};

class Log {
public:
    void write(LogLevel level, std::string text, std::int64_t frame);
    [[nodiscard]] const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    // Called for every line as it is written (the console echoes with --verbose).
    void set_sink(std::function<void(const LogLine&)> sink) { sink_ = std::move(sink); }

private:
    std::vector<LogLine> lines_;
    std::function<void(const LogLine&)> sink_;
};

const char* to_string(LogLevel level);

// Write to the current world's log (or stderr when there is none).
void log_info(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);

}  // namespace engine
