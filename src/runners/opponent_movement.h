#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// The computer-controlled runner; the game manager keeps a reference to it for the others.
class OpponentMovement : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "OpponentMovement";
    static void Describe(engine::TypeBuilder<OpponentMovement>& t);
};

}  // namespace game
