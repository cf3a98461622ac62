#pragma once
// The first scene: on the very first launch a consent dialog with links to
// the privacy policy and the terms; afterwards, or once answered, a loading
// panel for 4 s of real time and then the next scene. Starts the analytics.
#include <string>

#include "engine/core/component.hpp"
#include "engine/sched/sequence.hpp"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

class ConsentScript : public engine::Behaviour {
public:
    int nextSceneIndex = 1;
    // Designer-set; the defaults are the build configuration's addresses.
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    engine::Ref<engine::GameObject> dialog;  // the first child, found before the first frame
    engine::Ref<engine::GameObject> loading;

    static constexpr double kLoadingSeconds = 4;

    ConsentScript();
    void start() override;

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();

    engine::Sequence Accept();
    engine::Sequence Decline();

    static void reflect(engine::TypeBuilder<ConsentScript>& t);

private:
    void show_loading();
};

}  // namespace game
