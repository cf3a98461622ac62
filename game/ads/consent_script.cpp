/*
 * Opens the consent dialog or skips it, then moves on to the next scene. start() picks the path
 * from the saved answer, and Yes() and No() start the Accept or Decline sequence. Both sequences
 * swap the dialog for the loading panel and wait before loading; Accept also saves the answer.
 */
#include "game/ads/consent_script.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/reflect/registry.hpp"
#include "engine/services/services.hpp"
#include "game/state/keys.hpp"
#include "game/state/scene_steps.hpp"

namespace game {

using namespace steps;

ConsentScript::ConsentScript()
    : PrivacyPolicyLink(engine::build_config().privacy_policy), TermConditionsLink(engine::build_config().terms) {}

void ConsentScript::start() {
    engine::analytics().initialize();
    engine::Transform* first = transform().child(0);
    // Replaces any `dialog` the scene has set; an object without children leaves it null.
    dialog = first ? &first->game_object() : nullptr;
    // Accept() writes 1 to this key, so nonzero means the dialog was accepted before, not that
    // this is a first launch.
    if (read_int(*this, keys::kIsFirstTime) != 0)
        start_sequence(Decline(), "Decline");  // the dialog is never shown
    else
        set_active(dialog, true);
}

void ConsentScript::Yes() { start_sequence(Accept(), "Accept"); }

void ConsentScript::No() { start_sequence(Decline(), "Decline"); }

engine::Sequence ConsentScript::Accept() {
    // Written before the wait, so the answer counts even if the sequence is cut short while
    // loading.
    write_int(*this, keys::kIsFirstTime, 1);
    show_loading();
    co_await engine::real_seconds(kLoadingSeconds);
    world().load_scene(nextSceneIndex);
}

// Without the write, so the dialog comes again at the next launch.
engine::Sequence ConsentScript::Decline() {
    show_loading();
    co_await engine::real_seconds(kLoadingSeconds);
    world().load_scene(nextSceneIndex);
}

void ConsentScript::show_loading() {
    // Needed on the skipped path too, in case the scene left the dialog active.
    set_active(dialog, false);
    set_active(loading, true);
}

void ConsentScript::openPrivacyPolicy() { engine::browser().open_url(PrivacyPolicyLink); }

void ConsentScript::openTermPolicy() { engine::browser().open_url(TermConditionsLink); }

void ConsentScript::reflect(engine::TypeBuilder<ConsentScript>& t) {
    t.field("nextSceneIndex", &ConsentScript::nextSceneIndex);
    t.field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink);
    t.field("TermConditionsLink", &ConsentScript::TermConditionsLink);
    t.field("dialog", &ConsentScript::dialog);
    t.field("loading", &ConsentScript::loading);
    t.op("Yes", &ConsentScript::Yes);
    t.op("No", &ConsentScript::No);
    t.op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy);
    t.op("openTermPolicy", &ConsentScript::openTermPolicy);
    t.sequence("Accept", &ConsentScript::Accept);
    t.sequence("Decline", &ConsentScript::Decline);
}

}  // namespace game
