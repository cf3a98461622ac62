#pragma once
// The debug log. Recent lines are kept so tests and the console can read
// what was logged; a sink may echo lines as they come. A long session (a
// behaviour logging every physics step) would grow it without end, so only
// the latest kMaxLines are kept; dropped() counts what went, so a reader can
// keep a position that stays valid: line `n` ever written is
// lines()[n - dropped()] while n >= dropped().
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
    static constexpr std::size_t kMaxLines = 20000;

    [[nodiscard]] const std::vector<LogLine>& lines() const { return lines_; }
    // Lines dropped from the front so far (cleared ones included).
    [[nodiscard]] std::size_t dropped() const { return dropped_; }
    // Every line ever written, dropped ones included.
    [[nodiscard]] std::size_t written() const { return dropped_ + lines_.size(); }
    void clear() {
        dropped_ += lines_.size();
        lines_.clear();
    }
    // Called for every line as it is written (the console echoes with --verbose).
    void set_sink(std::function<void(const LogLine&)> sink) { sink_ = std::move(sink); }

private:
    std::vector<LogLine> lines_;
    std::size_t dropped_ = 0;
    std::function<void(const LogLine&)> sink_;
};

const char* to_string(LogLevel level);

// Write to the current world's log (or stderr when there is none).
void log_info(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);

}  // namespace engine
