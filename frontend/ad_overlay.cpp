/*
 * Shows simulated banners and full-screen ads over the game and passes presses on them to the ad
 * network. update builds a layout from the network's state, clock and settings; press and draw
 * both work from that stored layout, so what is hit matches what was drawn. update therefore has
 * to run before them, and again when the window size or the ads change. Coordinates are window
 * pixels with y growing downward.
 */
#include "frontend/ad_overlay.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

const char* title_of(engine::AdKind kind) {
    switch (kind) {
        case engine::AdKind::Interstitial: return "Interstitial ad";
        case engine::AdKind::Rewarded: return "Rewarded video";
        case engine::AdKind::AppOpen: return "App-open ad";
        case engine::AdKind::Banner: return "Banner";
    }
    return "Ad";
}

// Ad sizes are in density-independent units of a phone in landscape, about
// 400 units tall; a bigger window scales them up.
float scale_for(float height) { return std::max(1.0f, height / 400.0f); }

// Scales the ad's size and sets it against the named edges. In a 1600 by 800 window the scale is
// 2, so a 320x50 banner at Bottom becomes 640 by 100 at x = 480, y = 700.
AdBox place(engine::AdSize size, engine::AdPosition pos, float width, float height) {
    const float s = scale_for(height);
    const float w = static_cast<float>(size.width) * s, h = static_cast<float>(size.height) * s;
    const float left = 0, centre = (width - w) / 2, right = width - w;
    const float top = 0, middle = (height - h) / 2, bottom = height - h;
    switch (pos) {
        case engine::AdPosition::Top: return {centre, top, w, h};
        case engine::AdPosition::Bottom: return {centre, bottom, w, h};
        case engine::AdPosition::TopLeft: return {left, top, w, h};
        case engine::AdPosition::TopRight: return {right, top, w, h};
        case engine::AdPosition::BottomLeft: return {left, bottom, w, h};
        case engine::AdPosition::BottomRight: return {right, bottom, w, h};
        case engine::AdPosition::Center: return {centre, middle, w, h};
    }
    // Reached only by a value outside the enumerators; it is placed like Top.
    return {centre, top, w, h};
}

}  // namespace

// Works from its arguments alone and draws nothing, so the same state, time and size give the same
// layout.
AdOverlayLayout layout_ads(const engine::AdScreen& screen, double now, const engine::AdNetworkSettings& settings,
                           float width, float height) {
    AdOverlayLayout out;
    for (const auto& b : screen.banners)
        out.banners.push_back({b.id, place(b.size, b.position, width, height),
                               "Ad " + std::to_string(b.size.width) + "x" + std::to_string(b.size.height)});
    if (screen.showing) {
        const auto& s = *screen.showing;
        AdOverlayLayout::FullScreen f;
        f.kind = s.kind;
        f.box = {0, 0, width, height};
        f.title = title_of(s.kind);
        f.unit = s.unit;
        // A clock that reads earlier than the start counts as no time shown.
        const double shown = std::max(0.0, now - s.since);
        const double left = settings.close_countdown_seconds - shown;
        // Rounds up, so the number reaches 0 only when the whole wait is over: with 5 seconds set
        // and 0.8 shown, 4.2 remain and it reads 5.
        f.countdown = left > 0 ? static_cast<int>(std::ceil(left)) : 0;
        const float sc = scale_for(height);
        // The close box exists only after the countdown, which is also how hit_ads and draw know
        // that closing is allowed. At 800 by 400 it spans 752 to 788 across and 12 to 48 down.
        if (f.countdown == 0) f.close = AdBox{width - 48 * sc, 12 * sc, 36 * sc, 36 * sc};
        // Only rewarded ads carry a progress. A video length of zero or less counts as already
        // played, which also avoids dividing by it.
        if (s.kind == engine::AdKind::Rewarded)
            f.progress = settings.video_seconds > 0 ? std::clamp(shown / settings.video_seconds, 0.0, 1.0) : 1.0;
        out.full = f;
    }
    return out;
}

// A full-screen ad takes every press, so banners and the game beneath it get none. Without one,
// the first banner in the list that contains the point is hit.
AdHitResult hit_ads(const AdOverlayLayout& layout, float x, float y) {
    if (layout.full) {
        if (layout.full->close && layout.full->close->contains(x, y)) return {AdHit::Close};
        return {AdHit::Absorbed};
    }
    for (const auto& b : layout.banners)
        if (b.box.contains(x, y)) return {AdHit::Banner, b.id};
    return {};
}

void AdOverlay::update(engine::AdNetwork& network, float width, float height) {
    layout_ = layout_ads(network.screen(), network.now(), network.config().ad_network, width, height);
    const auto& full = layout_.full;
    const auto showing = network.screen().showing;
    // Progress stays at 1 for as long as the ad remains up, so the remembered id limits
    // finish_showing to one call per showing.
    if (full && full->progress && *full->progress >= 1.0 && showing && showing->id != finished_id_) {
        finished_id_ = showing->id;
        network.finish_showing();
    }
}

// Returns whether the overlay used the press; on false the caller may hand it to the game.
bool AdOverlay::press(engine::AdNetwork& network, float x, float y) {
    const AdHitResult hit = hit_ads(layout_, x, y);
    switch (hit.what) {
        case AdHit::None: return false;
        case AdHit::Absorbed: return true;
        case AdHit::Close: network.close_showing(); return true;
        case AdHit::Banner: network.click_banner(hit.banner); return true;
    }
    return false;
}

void AdOverlay::draw(ImDrawList& list) const {
    ImFont* font = ImGui::GetFont();
    auto col = [](int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); };
    // Centres on cx, while y is the top of the text. The huge width limit and the zero wrap width
    // keep it on one line.
    auto text_centred = [&](float size, float cx, float y, ImU32 c, const std::string& t) {
        ImVec2 ext = font->CalcTextSizeA(size, 1e9f, 0, t.c_str());
        list.AddText(font, size, {cx - ext.x / 2, y}, c, t.c_str());
    };
    for (const auto& b : layout_.banners) {
        const AdBox& r = b.box;
        list.AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, col(250, 250, 245));
        list.AddRect({r.x, r.y}, {r.x + r.w, r.y + r.h}, col(40, 120, 200), 0, 0, 2);
        // A banner 50 pixels tall gets 20 pixel text; from 55 up the size stays at 22.
        const float size = std::min(r.h * 0.4f, 22.0f);
        text_centred(size, r.x + r.w / 2, r.y + (r.h - size) / 2, col(30, 30, 30), b.label);
    }
    if (!layout_.full) return;
    const auto& f = *layout_.full;
    const AdBox& r = f.box;
    // The box is as tall as the window, so this is the same scale that layout_ads used for the
    // close box.
    const float s = std::max(1.0f, r.h / 400.0f);
    // Opaque: an ad covers the game.
    list.AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, col(18, 22, 34));
    // The card takes 60% of the width up to a scaled limit, so it stays compact in a wide window.
    const float cw = std::min(r.w * 0.6f, 420 * s), ch = 200 * s;
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    list.AddRectFilled({cx - cw / 2, cy - ch / 2}, {cx + cw / 2, cy + ch / 2}, col(235, 240, 250), 12 * s);
    text_centred(28 * s, cx, cy - ch / 2 + 24 * s, col(20, 40, 90), f.title);
    text_centred(14 * s, cx, cy - ch / 2 + 70 * s, col(80, 80, 90), f.unit);
    text_centred(14 * s, cx, cy + ch / 2 - 40 * s, col(80, 80, 90), "Advertisement");
    if (f.close) {
        const AdBox& c = *f.close;
        list.AddCircleFilled({c.x + c.w / 2, c.y + c.h / 2}, c.w / 2, col(240, 240, 240));
        // Insets the cross by 30% on each side: in a 36 pixel box its strokes run from 10.8 to
        // 25.2.
        const float m = c.w * 0.3f;
        list.AddLine({c.x + m, c.y + m}, {c.x + c.w - m, c.y + c.h - m}, col(30, 30, 30), 3 * s);
        list.AddLine({c.x + c.w - m, c.y + m}, {c.x + m, c.y + c.h - m}, col(30, 30, 30), 3 * s);
    } else {
        // Without a close box the countdown is at least 1, so this never reads 0.
        const std::string t = "Close in " + std::to_string(f.countdown);
        list.AddText(font, 16 * s, {r.x + r.w - 110 * s, r.y + 20 * s}, col(220, 220, 220), t.c_str());
    }
    if (f.progress) {
        // The track leaves a tenth of the width free on each side. In a 1000 pixel window it runs
        // from 100 to 900, and half progress fills it to 500.
        const float bx = r.x + r.w * 0.1f, bw = r.w * 0.8f, by = r.y + r.h - 36 * s, bh = 10 * s;
        list.AddRectFilled({bx, by}, {bx + bw, by + bh}, col(70, 75, 90), 4 * s);
        list.AddRectFilled({bx, by}, {bx + bw * static_cast<float>(*f.progress), by + bh}, col(250, 190, 40), 4 * s);
        list.AddText(font, 14 * s, {bx, by - 22 * s}, col(220, 220, 220), "The reward is paid when the video ends");
    }
}

}  // namespace frontend
