#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// A level's own hooks. Levels carry one so the game manager can hand it to whatever needs
/// per-level behaviour; it has none of its own today, and so costs nothing per frame.
class LevelManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LevelManager";
};

}  // namespace game
