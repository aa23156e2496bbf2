#pragma once

#include "engine/scene/component_type.h"

namespace engine {

/// Adds the interface's interactive component types that scene files may name (Button).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
