/*
 * Stores log lines, trims old ones and routes the free logging functions to the current world's
 * log, stamped with its frame number, or to stderr without a world.
 */
#include "engine/core/log.hpp"

#include <cstdio>

#include "engine/core/world.hpp"

namespace engine {

void Log::write(LogLevel level, std::string text, std::int64_t frame) {
    // Trimmed in chunks so each write stays cheap on average.
    if (lines_.size() >= 2 * kMaxLines) {
        // At 40000 lines this cuts the oldest 20000 and adds them to dropped_, so written() is
        // unchanged by a trim.
        const std::size_t cut = lines_.size() - kMaxLines;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(cut));
        dropped_ += cut;
    }
    lines_.push_back(LogLine{level, std::move(text), frame});
    // The sink gets a reference into lines_; it must copy the line to keep it.
    if (sink_) sink_(lines_.back());
}

const char* to_string(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

namespace {
void write_current(LogLevel level, std::string_view text) {
    if (World* w = World::current()) {
        w->log().write(level, std::string(text), w->time().frame);
    } else {
        // The explicit length is needed because a string_view may lack a terminating zero.
        std::fprintf(stderr, "[%s] %.*s\n", to_string(level), static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

void log_info(std::string_view text) { write_current(LogLevel::Info, text); }
void log_warning(std::string_view text) { write_current(LogLevel::Warning, text); }
void log_error(std::string_view text) { write_current(LogLevel::Error, text); }

}  // namespace engine
