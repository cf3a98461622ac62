/*
 * Keeps one Services per process, built on first use; a reset destroys the old implementations, so
 * references to them dangle.
 */
#include "engine/services/services.hpp"

namespace engine {

Services& services() {
    static Services s;
    return s;
}

void reset_services() { services() = Services{}; }

}  // namespace engine
