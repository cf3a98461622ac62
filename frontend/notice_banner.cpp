/*
 * Puts the latest platform notice over the game: showing() takes in a longer notice list and
 * restarts the timer, and draw() calls it first, so seen_ - 1 is a real index by the time the text
 * is read.
 */
#include "frontend/notice_banner.hpp"

#include <imgui.h>

#include <algorithm>

#include "engine/services/services.hpp"

namespace frontend {

bool NoticeBanner::showing(double now) {
    const auto& shown = engine::notices().shown();
    // Several notices between two calls count as one arrival.
    if (shown.size() > seen_) {
        seen_ = shown.size();
        until_ = now + kSeconds;
    }
    return seen_ != 0 && now < until_;
}

void NoticeBanner::draw(ImDrawList& list, float width, float height, double now) {
    if (!showing(now)) return;
    const std::string& text = engine::notices().shown()[seen_ - 1];
    ImFont* font = ImGui::GetFont();
    const float size = 18;
    const float wrap = std::max(200.0f, width * 0.7f);
    const ImVec2 ext = font->CalcTextSizeA(size, 1e9f, wrap, text.c_str());
    const float x = (width - ext.x) / 2, y = height * 0.12f;
    list.AddRectFilled({x - 14, y - 10}, {x + ext.x + 14, y + ext.y + 10}, IM_COL32(90, 20, 20, 225), 8);
    list.AddText(font, size, {x, y}, IM_COL32(255, 255, 255, 255), text.c_str(), nullptr, wrap);
}

}  // namespace frontend
