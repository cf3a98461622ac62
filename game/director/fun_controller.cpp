#include "game/director/fun_controller.hpp"

#include "engine/reflect/registry.hpp"
#include "game/director/mycontroller.hpp"
#include "game/director/nos_controller.hpp"

namespace game {

void funController::_disableThisBtn() {
    // The boost first: the button may be hidden while it is still held down.
    if (_nos) _nos->mouseUp();
    if (_controller) _controller->_enableAllPicker();
}

void funController::reflect(engine::TypeBuilder<funController>& t) {
    t.field("_nos", &funController::_nos);
    t.field("_controller", &funController::_controller);
    t.op("_disableThisBtn", &funController::_disableThisBtn);
}

}  // namespace game
