// The level lists (three pages of ten levels, each level a button with its
// lock and highlight), the environment panel and the loading panel.
#include "tools/gen_gameplay/menus.hpp"

namespace gen {

namespace {
using namespace menu_ui;
using ui::at;
using ui::fill;

// The page count is kLevels / kPerPage in whole numbers, so a remainder would lose its levels. The
// layout below is drawn for two rows of five: other values for kPerPage or kColumns need new
// positions too.
constexpr int kLevels = 30, kPerPage = 10, kColumns = 5;

// A level list's content; `on` is the panel its levels lead to.
void level_list(Look& look, Node& list, const std::string& title, const C4& color, Node& mode_selection, Node& on,
                const Texts& texts) {
    ui::text(list, "Title", at({0.5, 1}, {0, -70}, {1100, 100}), title, 76, kGold);
    Node& frame = panel(look, list, "Frame", at({0.5, 0.5}, {0, 10}, {1420, 640}), {0.05, 0.07, 0.12, 0.8});
    // Buttons, rings and locks are filled in step, so one index, the level counted from 0 across
    // all pages, finds all three. Pages has its own index, 0 to 2.
    std::vector<Node*> buttons, selected, locks, pages;
    for (int p = 0; p < kLevels / kPerPage; ++p) {
        Node& page = ui::element(frame, "Page" + std::to_string(p + 1), fill(40));
        if (p > 0) page.off();
        pages.push_back(&page);
        for (int i = 0; i < kPerPage; ++i) {
            const int level = p * kPerPage + i;
            // On the second page, i = 7 gives level 17, shown as 18, in column 2 of the lower row:
            // x = 0 and y = -150. The - 2 centres five columns about the middle.
            const double x = (i % kColumns - 2) * 256.0, y = i < kColumns ? 130 : -150;
            Node& b = panel(look, page, "Level" + std::to_string(level + 1), at({0.5, 0.5}, {x, y}, {220, 220}), color);
            // The binding names a component that is added to the list only at the end, once the
            // buttons it refers to exist. It passes the level counted from 0, while the face shows
            // the number from 1.
            b.add("Button", json{{"on_click", json::array({binding(list, "LevelSelection", "LevelSelect", level)})}});
            ui::text(b, "Number", fill(10), std::to_string(level + 1), 84);
            selected.push_back(&ring(look, b, "Selected", fill(-8)).off());
            // A locked level shows its number greyed (the button's own tint)
            // with a padlock badge in its corner.
            Node& lock = panel(look, b, "Lock", at({1, 1}, {-30, -30}, {76, 76}), {0.08, 0.09, 0.12, 1});
            icon(look, lock, "Icon", fill(14), Glyph::Lock, kGold);
            buttons.push_back(&b);
            locks.push_back(&lock);
        }
    }
    Node& previous = icon_button(look, list, "Previous", at({0.5, 0.5}, {-800, 10}, {120, 160}), kBlue,
                                 Glyph::Previous, json::array({binding(list, "LevelSelection", "OnPreviousClick")}));
    Node& next = icon_button(look, list, "Next", at({0.5, 0.5}, {800, 10}, {120, 160}), kBlue, Glyph::Next,
                             json::array({binding(list, "LevelSelection", "OnNextClick")}));
    switch_button(look, list, "Back", at({0, 0}, {180, 90}, {280, 110}), kGrey, Glyph::Back, texts.text("back"),
                  {&list}, {&mode_selection});
    button(look, list, "Play", at({1, 0}, {-220, 90}, {360, 130}), kGreen, Glyph::Play, texts.text("play"),
           json::array({binding(list, "LevelSelection", "ShowAds"), binding(list, "LevelSelection", "OnSelect")}), 52);
    // Despite its key, laodingPanel receives the panel passed as on, which both callers set to the
    // environment panel. The loading panel proper is reached from there by the Go button.
    list.add("LevelSelection", json{{"buttons", refs(buttons)},
                                    {"isSelected", refs(selected)},
                                    {"locked", refs(locks)},
                                    {"laodingPanel", ref(on)},
                                    {"NextBtn", ref(next)},
                                    {"PreviousBtn", ref(previous)},
                                    {"pages", refs(pages)}});
}

}  // namespace

LevelPanels build_level_panels(Look& look, Node& panels, Node& top, Node& mode_selection, const Texts& texts,
                               const Node& click) {
    (void)click;
    // The panels are created before they are filled, since the lists need the environment panel as
    // their target and its Go button needs the loading panel. Creation order is also drawing
    // order, so moving the environment ahead of the lists would put it beneath them.
    LevelPanels out;
    // The environment panel comes up over the level list that led to it.
    Node& levels = ui::element(panels, "LevelSelection", fill()).off();
    Node& levels2 = ui::element(panels, "LevelSelection2", fill()).off();
    Node& env = ui::image(panels, "Environment", fill(), kShade).off();
    out.levels = &levels;
    out.levels2 = &levels2;
    out.environment = &env;

    // The loading panel covers everything, balances too.
    Node& loading = ui::image(top, "Loading", fill(), {0.04, 0.05, 0.09, 1}).off();
    ui::text(loading, "Title", at({0.5, 0.5}, {0, 120}, {1200, 140}), texts.text("loading"), 96, kGold);
    Node& bar = ui::slider(loading, "Bar", at({0.5, 0.5}, {0, -40}, {1000, 44}), 1, 0, kGreen);
    ui::text(loading, "Tip", at({0.5, 0}, {0, 180}, {1500, 120}), texts.text("loading_tip"), 36, {1, 1, 1, 0.8});
    // The component sits on a panel that starts off, so showing the panel is what sets the loading
    // going, with the bar there to display it.
    loading.add("loadingScene", json{{"name", "_gamePlay"}, {"bar", ref(bar)}});
    out.loading = &loading;

    level_list(look, levels, texts.text("levels_title"), kBlue, mode_selection, env, texts);
    level_list(look, levels2, texts.text("levels2_title"), kOrange, mode_selection, env, texts);

    // The environments: clear (always open), snow, rain, night.
    ui::text(env, "Title", at({0.5, 1}, {0, -70}, {1200, 100}), texts.text("env_title"), 76, kGold);
    struct Env {
        const char* key;
        Glyph glyph;
        C4 color;
    };
    // The position in this table is the number sent to SelectEnv, 0 for clear up to 3 for night,
    // and it also picks the lock hint. Reordering the rows changes what each number means.
    const Env envs[] = {{"env_clear", Glyph::Sun, {0.95, 0.62, 0.12, 1}},
                        {"env_snow", Glyph::Snow, {0.55, 0.75, 0.95, 1}},
                        {"env_rain", Glyph::Rain, {0.3, 0.45, 0.65, 1}},
                        {"env_night", Glyph::Moon, {0.2, 0.2, 0.45, 1}}};
    // Go opens once an environment is picked, on the loading panel, which starts the level.
    Node& go = switch_button(look, env, "Go", at({1, 0}, {-220, 90}, {360, 130}), kGreen, Glyph::Play,
                             texts.text("go"), {&env}, {&loading}, json::array(), 52, false);
    std::vector<Node*> cards, rings, locks;
    for (int k = 0; k < 4; ++k) {
        Node& card = panel(look, env, "Env" + std::to_string(k), at({0.5, 0.5}, {(k - 1.5) * 400, 40}, {360, 460}),
                           envs[k].color);
        icon(look, card, "Icon", at({0.5, 1}, {0, -150}, {180, 180}), envs[k].glyph);
        ui::text(card, "Name", ui::Rect{{0, 0}, {1, 0}, {0.5, 0}, {0, 90}, {-30, 90}}, texts.text(envs[k].key), 46);
        rings.push_back(&ring(look, card, "Selected", fill(-8)).off());
        cards.push_back(&card);
        // The first environment gets no lock, so locks holds three entries and locks[0] belongs to
        // card 1. The hints are shifted the same way, by k - 1, and at() throws if the text list
        // has fewer than three.
        if (k > 0) {
            // A shade over the whole card, which takes the presses that land
            // on it so a locked card cannot be picked; the name shows dimmed.
            Node& lock = ui::image(card, "Lock", fill(), {0.02, 0.02, 0.04, 0.62});
            lock.add("Button", json{{"interactable", false}});
            icon(look, lock, "Icon", at({0.5, 0.5}, {0, 60}, {110, 110}), Glyph::Lock, kGold);
            ui::text(lock, "Hint", at({0.5, 0.5}, {0, -40}, {330, 80}),
                     texts.list("env_lock_hints").at(static_cast<std::size_t>(k - 1)), 28);
            locks.push_back(&lock);
        }
    }
    // Picking one rings it alone.
    for (int k = 0; k < 4; ++k) {
        // This needs a second loop because a card must refer to the rings of cards made after it.
        // For k = 1 the others are rings 0, 2 and 3, which are hidden while ring 1 is shown.
        std::vector<Node*> others;
        for (int j = 0; j < 4; ++j)
            if (j != k) others.push_back(rings[static_cast<std::size_t>(j)]);
        Node& card = *cards[static_cast<std::size_t>(k)];
        card.add("PanelSwitch", json{{"hide", refs(others)}, {"show", refs({rings[static_cast<std::size_t>(k)]})}});
        // One press does two things: it reports the choice to EnvSelection and moves the ring
        // through the card's own PanelSwitch.
        card.add("Button", json{{"on_click", json::array({binding(env, "EnvSelection", "SelectEnv", k),
                                                          binding(card, "PanelSwitch", "Switch")})}});
    }
    // Either list may lie open underneath, and this button does not know which, so it hides both
    // along with the environment; hiding the one already off changes nothing.
    switch_button(look, env, "Back", at({0, 0}, {180, 90}, {280, 110}), kGrey, Glyph::Back, texts.text("back"),
                  {&env, &levels, &levels2}, {&mode_selection});
    // Added last because it needs the finished locks and the Go button, which it receives as
    // NextBtn.
    env.add("EnvSelection", json{{"Locks", refs(locks)}, {"NextBtn", ref(go)}});
    return out;
}

}  // namespace gen
