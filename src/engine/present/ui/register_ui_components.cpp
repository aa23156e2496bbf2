/*
 * Registers Button with the component registry it is given.
 */
#include "engine/present/ui/register_ui_components.h"

#include "engine/present/ui/button.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Add<Button>();
}

}  // namespace engine
