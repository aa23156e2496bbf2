#pragma once

#include <glm/vec3.hpp>
#include <string_view>

#include "engine/events/event.h"
#include "engine/scene/component.h"

namespace game {

/// The finish line: decides the race when the first runner passes it.
class EndTrigger : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EndTrigger";

    /// The player crossed first: the player's end mark (world units) and the carry time (s).
    static inline engine::Event<glm::vec3, float> OnPlayerWin;
    /// The player crossed after the opponent: the end mark and the carry time (s).
    static inline engine::Event<glm::vec3, float> OnPlayerLose;
    /// The opponent crossed first: the opponent's end mark and the carry time (s).
    static inline engine::Event<glm::vec3, float> OnOpponentWin;
};

}  // namespace game
