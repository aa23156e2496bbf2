/*
 * Fills whichever registry the caller passes, one Add per type, so a type not named here stays
 * unregistered by this call.
 */
#include "engine/scenefile/engine_components.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Add<RectTransform>();
    registry.Add<Canvas>();
    registry.Add<Image>();
    registry.Add<Text>();
}

}  // namespace engine
