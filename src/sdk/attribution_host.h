#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// The scene object an attribution client library hangs its own per-frame work on. The local
/// service needs none, so this only marks the object; a real client would forward its hooks.
class AttributionHost : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AttributionHost";
    /// Name of the object that carries it.
    static constexpr std::string_view kObjectName = "Attribution";
};

}  // namespace game
