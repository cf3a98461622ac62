#pragma once
// The desktop's share sheet: the text goes to the clipboard, and a short
// notice says so over the game.
#include <string>

#include "engine/services/share.hpp"

struct ImDrawList;

namespace frontend {

class ClipboardShare : public engine::Share {
public:
    static constexpr double kNoticeSeconds = 2.5;
    // Draws the notice while it lasts; `now` is the window's real time.
    void draw_notice(ImDrawList& list, float width, float height, double now);
    [[nodiscard]] bool notice_showing(double now) const { return pending_ || now < notice_until_; }

protected:
    void deliver(const std::string& text) override;

private:
    bool pending_ = false;  // shared since the last drawing: its notice starts there
    double notice_until_ = 0;
};

}  // namespace frontend
