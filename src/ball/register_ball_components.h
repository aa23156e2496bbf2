#pragma once

#include "engine/scene/component_type.h"

namespace game {

/// Adds the carried ball, the track hoops, the finish line, the timing bar, the final throw and the
/// trajectory preview, so scene files can name them.
void RegisterBallComponents(engine::ComponentRegistry& registry);

}  // namespace game
