#pragma once
// The ad network's ads in the window, drawn over everything (the scene, the
// UI, the inspector): banners as boxes at their positions, a full-screen ad
// as an overlay that covers the game, with a close button after a short
// countdown, and for a rewarded video a progress bar that pays when it ends.
// A press on an ad never reaches the game below.
//
// Positions are in window units with the origin at the top-left, as the
// window's mouse events and the overlay's drawing use them.
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ad_network.hpp"

struct ImDrawList;

namespace frontend {

struct AdBox {
    float x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct AdOverlayLayout {
    struct Banner {
        int id;
        AdBox box;
        std::string label;
    };
    struct FullScreen {
        engine::AdKind kind;
        AdBox box;                  // the whole window
        std::optional<AdBox> close;  // once the countdown is over
        int countdown = 0;           // whole seconds before the close button
        std::optional<double> progress;  // rewarded video: 0..1
        std::string title, unit;
    };
    std::vector<Banner> banners;
    std::optional<FullScreen> full;
};

// Lays the network's screen out in a window of `width` x `height` units at
// real time `now` (the network's clock).
AdOverlayLayout layout_ads(const engine::AdScreen& screen, double now, const engine::AdNetworkSettings& settings,
                           float width, float height);

enum class AdHit { None, Absorbed, Close, Banner };
struct AdHitResult {
    AdHit what = AdHit::None;
    int banner = 0;
};
// What a press at (x, y) lands on: a full-screen ad takes every press.
AdHitResult hit_ads(const AdOverlayLayout& layout, float x, float y);

class AdOverlay {
public:
    // After the frame's step: reads the network; a video that has played to
    // its end is reported watched.
    void update(engine::AdNetwork& network, float width, float height);
    // A press: true when it landed on an ad, which then acts (close, banner
    // click) and the game must not see the press, nor its moves and release.
    bool press(engine::AdNetwork& network, float x, float y);
    [[nodiscard]] bool visible() const { return layout_.full || !layout_.banners.empty(); }
    [[nodiscard]] const AdOverlayLayout& layout() const { return layout_; }
    void draw(ImDrawList& list) const;

private:
    AdOverlayLayout layout_;
    int finished_id_ = 0;  // the video already reported watched
};

}  // namespace frontend
