#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Text;
}

namespace game {

/// Shows the direction of the last swipe on a text label, for trying swipes out in a test scene.
class SwipeLabel : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SwipeLabel";
    static void Describe(engine::TypeBuilder<SwipeLabel>& t);

    /// The label written to.
    engine::Ref<engine::Text> m_Label;
    /// Written before the direction's name.
    std::string m_Prefix = "Swipe: ";

    void OnEnable() override;
    void OnDisable() override;

    /// "right", "left", "up" or "down" for a swipe direction.
    static std::string_view DirectionName(glm::vec2 direction);

private:
    void SwipeController_OnSwipe(glm::vec2 direction);
};

}  // namespace game
