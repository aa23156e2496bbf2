#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

/// The first level's teacher: while a player on level 1 races without having leaned well yet, a
/// hand on screen slides a little to the right and holds there, over and over. It goes for good
/// once the runner has held a lean in the good band for a moment; a player who has won level 1
/// never sees it again.
class FirstRunHint : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FirstRunHint";
    static void Describe(engine::TypeBuilder<FirstRunHint>& t);

    /// The hand; inactive until it is wanted.
    engine::Ref<engine::RectTransform> m_Hand;
    /// How far the hand slides, canvas units.
    float m_SlideDistance = 220.0f;
    /// A lean (degrees forward) inside this band counts as good...
    float m_GoodLeanMin = 20.0f;
    float m_GoodLeanMax = 60.0f;
    /// ...once it has been held this long, seconds.
    float m_GoodLeanSeconds = 0.4f;

    /// Seconds of one round of the gesture: slide, hold, fade, rest.
    static constexpr float kCycleSeconds = 2.0f;

    void OnUpdate() override;

    /// The player has leaned well in this scene: the hint is gone.
    bool Learned() const { return m_Learned; }
    bool Showing() const { return m_Showing; }

private:
    void SetShowing(bool showing);

    bool m_Learned = false;
    bool m_Showing = false;
    bool m_HaveStart = false;
    glm::vec2 m_Start{0.0f};
    float m_Clock = 0.0f;
    float m_GoodFor = 0.0f;
};

}  // namespace game
