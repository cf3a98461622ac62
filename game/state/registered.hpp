#pragma once
// Reaching a behaviour of another subsystem through its static registration,
// by the names it registers under (`AdsManager.Instance`,
// `RampageModeSpawner.instance`). A caller asks and skips its step when the
// behaviour is absent, so a subsystem that is not in the build, or not in the
// scene, is simply not asked.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/reflect/value.hpp"

namespace game {

// The behaviour registered in `type`.`static_name`, or nullptr.
engine::Component* registered(std::string_view type, std::string_view static_name);

// Calls operation `op` on the registered behaviour; false when it is absent
// or has no such operation.
bool call_registered(std::string_view type, std::string_view static_name, std::string_view op,
                     const engine::Value& arg = {});

// The objects a list field of the registered behaviour refers to (entries
// that are components give their objects); empty when absent.
std::vector<engine::GameObject*> registered_objects(std::string_view type, std::string_view static_name,
                                                    std::string_view list_field);

// A registered field read as a Value (None when absent).
engine::Value registered_field(std::string_view type, std::string_view static_name, std::string_view field);

// Writes a field of the registered behaviour; false when it is absent, has no
// such field or the value does not fit it.
bool set_registered_field(std::string_view type, std::string_view static_name, std::string_view field,
                          const engine::Value& value);

// Takes every entry that refers to `obj` (the object itself or a component on
// it) out of a list field of the registered behaviour, keeping the order of
// the rest. Returns how many entries went; 0 when the behaviour is absent.
int remove_from_registered_list(std::string_view type, std::string_view static_name, std::string_view list_field,
                                const engine::GameObject& obj);

}  // namespace game
