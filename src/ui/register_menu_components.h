#pragma once

#include "engine/scene/component_type.h"

namespace game {

/// Adds the menu, the pause screen, the progression bar, the coin feedback, the hints and the win
/// screen, so scene files can name them.
void RegisterMenuComponents(engine::ComponentRegistry& registry);

}  // namespace game
