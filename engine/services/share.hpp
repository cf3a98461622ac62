#pragma once
// The share sheet. The desktop has none: the frontend's implementation copies
// the text to the clipboard and shows a short notice. Every share is
// recorded, so tests can read what was shared.
#include <string>
#include <vector>

namespace engine {

class Share {
public:
    virtual ~Share() = default;
    void share_text(const std::string& text) {
        shared_.push_back(text);
        deliver(text);
    }
    [[nodiscard]] const std::vector<std::string>& shared() const { return shared_; }

protected:
    virtual void deliver(const std::string& /*text*/) {}

private:
    std::vector<std::string> shared_;
};

// Headless: records only.
class RecordingShare : public Share {};

}  // namespace engine
