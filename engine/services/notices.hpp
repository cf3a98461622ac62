#pragma once
// Short messages from the platform to the player over whatever is on screen
// (a phone's toast): the window draws the latest for a few seconds. Every one
// is recorded, so tests can read what the player was told.
#include <string>
#include <vector>

namespace engine {

class Notices {
public:
    void show(std::string text) { shown_.push_back(std::move(text)); }
    [[nodiscard]] const std::vector<std::string>& shown() const { return shown_; }

private:
    std::vector<std::string> shown_;
};

}  // namespace engine
