/*
 * Finds the world's modal overlay and hands it out only while it shows.
 */
#include "engine/present/ui/modal_overlay.h"

#include "engine/world/world.h"

namespace engine {

ModalOverlay* ShowingModal(const World& world) {
    ModalOverlay* modal = world.GetService<ModalOverlay>();
    return modal && modal->IsShowing() ? modal : nullptr;
}

}  // namespace engine
