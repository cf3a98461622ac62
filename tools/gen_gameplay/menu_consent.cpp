// The first scene, "Consent": the game's title over a dark backdrop, the
// consent dialog with its two links (shown on the very first launch only),
// and the loading panel that leads on to the menu. The run's ads manager and
// app-open ad manager are made here; the app-open ad's first load is a cue
// of the scene.
#include "tools/gen_gameplay/menus.hpp"

namespace gen {

namespace {
using namespace menu_ui;
using ui::at;
using ui::fill;
}  // namespace

void build_consent(Output& out, Assets& assets, const Texts& texts) {
    Scene scene;
    Look look(assets);
    scene.root("AdsManager").add("AdsManager");
    Node& app_open = scene.root("AppOpenAd");
    app_open.add("AppOpenAd1");
    app_open.add("Animation",
                 json{{"clip", assets.clip("ConsentCues", json{{"length", 0.1},
                                                              {"events", json::array({json{{"time", 0}, {"op", "LoadAd"}}})},
                                                              {"curves", json::array()}})},
                      {"play_automatically", true}});

    Node& canvas = scene.root("Canvas");
    canvas.add("Canvas", json{{"reference_resolution", vec(V2{1920, 1080})},
                              {"match", 0.5},
                              {"sorting_order", 0},
                              {"navigation", true}});
    const std::string night = assets.sprite("ConsentBackdrop", 8, 64, [](double, double y) -> C4 {
        return {0.05 + 0.2 * y * y, 0.06 + 0.1 * y * y, 0.14 + 0.05 * y, 1};
    });
    ui::image(canvas, "Backdrop", fill(), {1, 1, 1, 1}, night);
    Node& title = ui::element(canvas, "Title", at({0.5, 1}, {0, -170}, {1400, 220}));
    ui::text(title, "Text", fill(), texts.text("title"), 150, kGold);

    Node& consent = ui::element(canvas, "Consent", fill());
    // The dialog is the consent's first child: the script finds it there.
    Node& dialog = panel(look, consent, "Dialog", at({0.5, 0.5}, {0, -80}, {1240, 640})).off();
    ui::text(dialog, "Title", ui::Rect{{0, 1}, {1, 1}, {0.5, 1}, {0, -40}, {-60, 80}}, texts.text("consent_title"), 60,
             kGold);
    ui::text(dialog, "Message", ui::Rect{{0, 1}, {1, 1}, {0.5, 1}, {0, -140}, {-120, 150}},
             texts.text("consent_message"), 36);
    button(look, dialog, "PrivacyPolicy", at({0.5, 0.5}, {-290, -40}, {520, 100}), kBlue, Glyph::Globe,
           texts.text("consent_privacy"), json::array({binding(consent, "ConsentScript", "openPrivacyPolicy")}), 34);
    button(look, dialog, "Terms", at({0.5, 0.5}, {290, -40}, {520, 100}), kBlue, Glyph::Globe,
           texts.text("consent_terms"), json::array({binding(consent, "ConsentScript", "openTermPolicy")}), 34);
    button(look, dialog, "No", at({0.5, 0}, {-290, 100}, {460, 120}), kGrey, Glyph::Cross, texts.text("consent_no"),
           json::array({binding(consent, "ConsentScript", "No")}), 40);
    button(look, dialog, "Yes", at({0.5, 0}, {290, 100}, {460, 120}), kGreen, Glyph::Tick, texts.text("consent_yes"),
           json::array({binding(consent, "ConsentScript", "Yes")}), 40);

    Node& loading = ui::element(consent, "Loading", fill()).off();
    ui::text(loading, "Text", at({0.5, 0.5}, {0, -40}, {1200, 120}), texts.text("loading"), 80, kGold);
    ui::text(loading, "Tip", at({0.5, 0}, {0, 180}, {1500, 120}), texts.text("loading_tip"), 36, {1, 1, 1, 0.8});
    consent.add("ConsentScript", json{{"nextSceneIndex", 1}, {"loading", ref(loading)}});

    scene.set_order({"AdsManager", "AppOpenAd", "Canvas"});
    out.json_file("scenes/Consent.json", scene.to_json());
}

}  // namespace gen
