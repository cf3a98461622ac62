#pragma once
// Shows and hides objects when asked (a button's on-click binding to
// `Switch`): the plain way between panels, such as a back button that hides
// its panel and shows the one before. Hides first, so an object in both
// lists ends up shown.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

template <class T>
class TypeBuilder;
class GameObject;

class PanelSwitch : public Behaviour {
public:
    std::vector<Ref<GameObject>> hide;
    std::vector<Ref<GameObject>> show;

    void Switch();

    static void reflect(TypeBuilder<PanelSwitch>& t);
};

}  // namespace engine
