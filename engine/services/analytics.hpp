#pragma once
// The analytics service: initialisation and progression events. The game
// always sends the "start" status and puts the outcome in the text.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
const char* to_string(ProgressionStatus s);

struct AnalyticsEvent {
    ProgressionStatus status;
    std::string text;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void initialize() = 0;
    [[nodiscard]] virtual bool initialized() const = 0;
    virtual void progression_event(ProgressionStatus status, const std::string& text) = 0;
};

// Keeps every event in memory, for tests and the console.
class RecordingAnalytics : public Analytics {
public:
    void initialize() override { initialized_ = true; }
    [[nodiscard]] bool initialized() const override { return initialized_; }
    void progression_event(ProgressionStatus status, const std::string& text) override {
        events_.push_back({status, text});
    }
    [[nodiscard]] const std::vector<AnalyticsEvent>& events() const { return events_; }

private:
    bool initialized_ = false;
    std::vector<AnalyticsEvent> events_;
};

// Appends one JSON object a line to a file in the player's data folder:
// {"time": "2026-12-23T10:00:00Z", "status": "start", "text": "..."}.
// A file that cannot be written is reported once on the log; the game goes on.
class JsonLinesAnalytics : public Analytics {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file);
    void initialize() override;
    [[nodiscard]] bool initialized() const override { return initialized_; }
    void progression_event(ProgressionStatus status, const std::string& text) override;
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

private:
    void append(const std::string& line);
    std::filesystem::path file_;
    bool initialized_ = false;
    bool reported_failure_ = false;
};

}  // namespace engine
