// The mode selection panel: a card per play mode with its highlight, the
// time-limit mode's lock with its gem price, the side modes' buttons, and
// the way on to the mode's level list.
#include "tools/gen_gameplay/menus.hpp"

namespace gen {

namespace {
using namespace menu_ui;
using ui::at;
using ui::fill;

// The row number in kCards is also the number a card sends when pressed, so the struct holds no
// mode number of its own.
struct Card {
    const char* key;  // its texts: KEY and KEY_about
    Glyph glyph;
    C4 color;
};
// In mode order (LevelID.modeID).
const Card kCards[] = {{"mode_challenge", Glyph::Star, kPurple},
                       {"mode_time_limit", Glyph::Clock, kBlue},
                       {"mode_rhino_attack", Glyph::Skull, kRed},
                       {"mode_city_destruction", Glyph::Flame, kOrange},
                       {"mode_open_world", Glyph::Globe, kGreen}};
// An index into kCards, so it has to move with the mode_time_limit row if the table is reordered.
constexpr int kTimeLimit = 1;
}  // namespace

// Builds the panel's nodes first, keeping pointers to those the ModeSelection component must
// reach, and adds that component last. The buttons bind to it by name on the mode node, so those
// names must match the one added at the end.
void build_mode_selection(Look& look, Node& mode, Node& main_menu, const LevelPanels& levels, const Popups& popups,
                          const Texts& texts) {
    ui::text(mode, "Title", at({0.5, 1}, {0, -70}, {1000, 100}), texts.text("mode_title"), 76, kGold);

    Node& cards = ui::element(mode, "Modes", at({0.5, 0.5}, {0, 70}, {1780, 500}));
    // Filled in card order, so entry k is the highlight of mode k. These are pointers into the
    // node tree, which therefore must not move nodes as later ones are added.
    std::vector<Node*> selected;
    Node* timer_card = nullptr;
    Node* locked = nullptr;
    // The count is written out, so a new row in kCards gets no card until it is raised.
    for (int k = 0; k < 5; ++k) {
        const Card& c = kCards[k];
        // Cards are centred on the middle one: k = 0 to 4 gives x = -712, -356, 0, 356, 712. At
        // 330 wide they leave gaps of 26 and span 1754 of the row's 1780.
        Node& card = panel(look, cards, "Mode" + std::to_string(k), at({0.5, 0.5}, {(k - 2) * 356.0, 0}, {330, 480}),
                           c.color);
        json pick{{"on_click", json::array({binding(mode, "ModeSelection", "ModeSelectS", k)})}};
        // The time-limit card keeps its look but takes no press while locked.
        if (k == kTimeLimit) pick["interactable"] = false;
        card.add("Button", std::move(pick));
        icon(look, card, "Icon", at({0.5, 1}, {0, -120}, {150, 150}), c.glyph);
        // The anchors span the card's width, so the negative width is an inset: 330 - 30 leaves
        // 300 for the name.
        ui::text(card, "Name", ui::Rect{{0, 0.5}, {1, 0.5}, {0.5, 0.5}, {0, -30}, {-30, 110}}, texts.text(c.key), 42);
        ui::text(card, "About", ui::Rect{{0, 0}, {1, 0}, {0.5, 0}, {0, 40}, {-40, 140}},
                 texts.text(std::string(c.key) + "_about"), 27, {1, 1, 1, 0.85});
        // The ring reaches 8 past each edge of the card, which still leaves 10 between the rings
        // of neighbouring cards. Each starts hidden.
        selected.push_back(&ring(look, card, "Selected", fill(-8)).off());
        if (k == kTimeLimit) {
            timer_card = &card;
            // The lock covers the card until it opens; its button buys it.
            Node& lock = panel(look, card, "Locked", fill(), {0.03, 0.03, 0.05, 0.88});
            icon(look, lock, "Lock", at({0.5, 1}, {0, -130}, {130, 130}), Glyph::Lock, {0.8, 0.82, 0.9, 1});
            ui::text(lock, "Hint", ui::Rect{{0, 0.5}, {1, 0.5}, {0.5, 0.5}, {0, -30}, {-30, 120}},
                     texts.text("mode_locked_hint"), 27);
            button(look, lock, "Buy", at({0.5, 0}, {0, 80}, {270, 100}), kGem, Glyph::Gem, texts.text("mode_price"),
                   json::array({binding(mode, "ModeSelection", "BuyMode")}), 40);
            locked = &lock;
        }
    }

    // The side modes, each with its lock badge.
    Node& side = ui::element(mode, "SideModes", at({0.5, 0.5}, {0, -300}, {1500, 120}));
    struct Side {
        const char *name, *key, *op, *lock;
        Glyph glyph;
    };
    // The order matters beyond the layout: side_locks is filled in this order and read back by
    // fixed index below, 0 for Highway, 1 for Puzzle and 2 for Colouring.
    const Side sides[] = {{"Highway", "mode_highway", "PlayHighway", "LockedImageRacing", Glyph::Road},
                          {"Puzzle", "mode_puzzle", "openUnlockTheBallMode", "LockedImageChallange", Glyph::Puzzle},
                          {"Colouring", "mode_colouring", "PlayColoring", "LockedImagesCity", Glyph::Brush}};
    std::vector<Node*> side_locks;
    for (int k = 0; k < 3; ++k) {
        Node& b = button(look, side, sides[k].name, at({0.5, 0.5}, {(k - 1) * 480.0, 0}, {440, 110}), kGrey,
                         sides[k].glyph, texts.text(sides[k].key),
                         json::array({binding(mode, "ModeSelection", sides[k].op)}), 36);
        side_locks.push_back(&icon(look, b, sides[k].lock, at({1, 1}, {-14, -14}, {54, 54}), Glyph::Lock, kGold));
    }

    Node& back = switch_button(look, mode, "Back", at({0, 0}, {180, 90}, {280, 110}), kGrey, Glyph::Back,
                               texts.text("back"), {&mode}, {&main_menu});
    // Passes no mode number; only a card's press does. ShowAds is listed ahead of LevelSelect.
    button(look, mode, "Go", at({1, 0}, {-220, 90}, {360, 130}), kGreen, Glyph::Play, texts.text("go"),
           json::array({binding(mode, "ModeSelection", "ShowAds"), binding(mode, "ModeSelection", "LevelSelect")}), 52);

    // The colouring board's loading panel names its scene; the board is not
    // in this build, so the entry says it is coming.
    Node& drawing = ui::element(mode, "LoadingDrawing", fill()).off();
    drawing.add("loadingScene", json{{"name", texts.text("colouring_scene")}});

    // Comes last because it refers to nodes made above. locked and timer_card are set by then, as
    // the card loop passes through kTimeLimit.
    mode.add("ModeSelection", json{{"modeId", 4},
                                   {"levelSelection", ref(levels.levels)},
                                   {"levelSelection2", ref(levels.levels2)},
                                   {"modeSelection", ref(mode)},
                                   {"isSelected", refs(selected)},
                                   {"LockedMode", ref(locked)},
                                   {"TimerMode", ref(timer_card)},
                                   {"NotEnoughDiamonds", ref(popups.not_enough_gems)},
                                   {"LockedImagesCity", ref(side_locks[2])},
                                   {"LockedImageChallange", ref(side_locks[1])},
                                   {"LockedImageRacing", ref(side_locks[0])},
                                   {"Loading", ref(levels.environment)},
                                   {"laodingPanelDrawing", ref(drawing)},
                                   {"BackMain", ref(back)},
                                   {"ComingSoon", ref(popups.coming_soon)}});
}

}  // namespace gen
