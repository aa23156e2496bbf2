#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

/// A "+1" that rises and fades from each coin the player picks up, on the canvas this component
/// sits on. The labels are copies of one designer element made before the first frame and used in
/// turn, so a pickup costs no new object.
class CoinPopups : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CoinPopups";
    static void Describe(engine::TypeBuilder<CoinPopups>& t);

    /// Most labels on screen at once; a quick run of coins reuses the oldest.
    static constexpr int kMaxPopups = 6;

    /// The label to copy: an inactive element of this canvas anchored at its lower-left corner,
    /// with a Text child or Text of its own.
    engine::Ref<engine::RectTransform> m_Popup;
    /// How far a label rises, canvas units, and over how many seconds it fades out.
    float m_RiseDistance = 170.0f;
    float m_Seconds = 0.8f;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnScreenResize() override;

    /// Starts a label over the screen point of `worldPosition`.
    void CoinScript_OnCollected(glm::vec3 worldPosition);

    /// Labels rising now.
    int Rising() const;

private:
    struct Label {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Text> text;
        glm::vec3 coin{0.0f};  ///< where the coin was, in the world
        glm::vec2 from{0.0f};  ///< its screen point, in canvas units
        float age = -1.0f;     ///< < 0: free
    };
    /// The coin's point on the screen as it is now, in canvas units; none behind the camera.
    std::optional<glm::vec2> CanvasPointOf(glm::vec3 worldPosition) const;
    /// Moves a rising label to its place for its age.
    void Place(Label& label) const;
    std::array<Label, kMaxPopups> m_Labels;
    int m_Next = 0;
};

}  // namespace game
