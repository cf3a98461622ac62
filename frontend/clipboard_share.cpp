/*
 * Hands shared text to SDL's clipboard and draws a fading-free notice box, centred and low in the
 * window. deliver has no clock, so it only raises pending_; the next draw_notice turns that into
 * an end time.
 */
#include "frontend/clipboard_share.hpp"

#include <SDL.h>
#include <imgui.h>

#include "engine/core/log.hpp"

namespace frontend {

void ClipboardShare::deliver(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        engine::log_warning(std::string("share: the clipboard refused the text: ") + SDL_GetError());
    pending_ = true;
}

void ClipboardShare::draw_notice(ImDrawList& list, float width, float height, double now) {
    // A share during a running notice restarts it: drawn at 10.0, it lasts until 12.5.
    if (pending_) {
        pending_ = false;
        notice_until_ = now + kNoticeSeconds;
    }
    if (now >= notice_until_) return;
    const char* text = "Copied to the clipboard";
    ImFont* font = ImGui::GetFont();
    const float size = 18;
    ImVec2 ext = font->CalcTextSizeA(size, 1e9f, 0, text);
    const float x = (width - ext.x) / 2, y = height * 0.8f;
    list.AddRectFilled({x - 14, y - 8}, {x + ext.x + 14, y + ext.y + 8}, IM_COL32(20, 20, 20, 210), 8);
    list.AddText(font, size, {x, y}, IM_COL32(255, 255, 255, 255), text);
}

}  // namespace frontend
