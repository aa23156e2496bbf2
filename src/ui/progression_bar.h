#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// The race progression bar; shown and hidden through the menu's m_ProgressionBar element.
class ProgressionBar : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ProgressionBar";
    static void Describe(engine::TypeBuilder<ProgressionBar>& t);
};

}  // namespace game
