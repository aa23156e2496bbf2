#pragma once

#include "engine/scene/component_type.h"

namespace engine {

/// Adds the engine's own component types that scene files may name (the interface elements:
/// RectTransform, Canvas, Image, Text). The transform needs no entry: every object has one.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
