#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// A marker a level may put on the object that swipes are meant for. It holds nothing and does
/// nothing; no code looks it up.
class SwipeUsePlayer : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SwipeUsePlayer";
};

}  // namespace game
