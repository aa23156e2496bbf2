#pragma once

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/events/event.h"
#include "engine/scene/component.h"

namespace game {

/// Turns a finger held on the screen during the race into displacements from where it went
/// down. Positions are divided by the screen width on both axes, so the same finger travel
/// gives the same displacement across and along a portrait screen. It acts only while the race
/// is on and the player is running.
class SlideController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SlideController";
    static void Describe(engine::TypeBuilder<SlideController>& t);

    /// Where the current touch went down, in screen widths from the lower-left corner.
    glm::vec2 m_InitialTouchPosition{0.0f};
    /// Each frame after a touch began while it moves or rests: the displacement since it began,
    /// in screen widths times m_TouchMultiplier (one channel for every slide detector).
    static inline engine::Event<glm::vec2> OnSlide;
    /// A touch began.
    static inline engine::Event<> OnInitialValue;
    /// Event units per screen width; with 500 a slide across the whole width reads 500.
    float m_TouchMultiplier = 500.0f;

    /// The detection step, once per frame.
    void OnUpdate() override;

private:
    void SetInitialValue();
    void SlideDisplacement(glm::vec2 displacement);
};

}  // namespace game
