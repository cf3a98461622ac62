#pragma once
// Opening a web address (the privacy policy, the terms, the store page, the
// maker's other games). Every address asked for is recorded, so tests and the
// console can read what a button opened; the desktop one also hands it to the
// desktop's opener.
#include <string>
#include <vector>

namespace engine {

class Browser {
public:
    virtual ~Browser() = default;
    void open_url(const std::string& url) {
        opened_.push_back(url);
        launch(url);
    }
    [[nodiscard]] const std::vector<std::string>& opened() const { return opened_; }

protected:
    virtual void launch(const std::string& /*url*/) {}

private:
    std::vector<std::string> opened_;
};

// Headless: records only.
class RecordingBrowser : public Browser {};

// Runs xdg-open without waiting for it; a failure to start is logged.
class DesktopBrowser : public Browser {
protected:
    void launch(const std::string& url) override;
};

}  // namespace engine
