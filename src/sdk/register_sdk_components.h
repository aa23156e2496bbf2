#pragma once

#include "engine/scene/component_type.h"

namespace game {

/// Adds the analytics, attribution and ads hosts, so scene files can name them.
void RegisterSdkComponents(engine::ComponentRegistry& registry);

}  // namespace game
