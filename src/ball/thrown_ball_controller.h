#pragma once

#include <string_view>

#include "engine/events/event.h"
#include "engine/scene/component.h"

namespace game {

/// The final throw: flies the ball into the bonus hoop chosen by the timing bar's power.
class ThrownBallController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ThrownBallController";

    /// The thrown ball reached its bonus hoop, worth this many coins (10 to 100).
    static inline engine::Event<float> OnEndDunk;
};

}  // namespace game
