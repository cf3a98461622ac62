#include "engine/services/analytics.hpp"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/services/services.hpp"

namespace engine {

const char* to_string(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "start";
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

namespace {
// The device's clock as it stands, set back or not: an event's time is what
// the device said when it happened.
std::string utc_now() {
    const auto t = static_cast<std::time_t>(clock().utc_now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
}  // namespace

void JsonLinesAnalytics::append(const std::string& line) {
    std::error_code ec;
    // The error code is not checked: if the folder is still missing, the open below fails and that
    // is reported.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app);
    if (out) out << line << "\n";
    if (!out && !reported_failure_) {
        reported_failure_ = true;
        log_error("Analytics: cannot write " + file_.string() + "; events are not kept");
    }
}

void JsonLinesAnalytics::initialize() {
    initialized_ = true;
    append(nlohmann::json{{"time", utc_now()}, {"event", "initialize"}}.dump());
}

// The replace handler turns invalid UTF-8 into U+FFFD, where a default dump() would throw.
void JsonLinesAnalytics::progression_event(ProgressionStatus status, const std::string& text) {
    // dump() escapes the text, so nothing the game sends can break a line.
    append(nlohmann::json{{"time", utc_now()}, {"event", "progression"}, {"status", to_string(status)}, {"text", text}}
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine
