#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace game {

/// Keeps a camera's horizontal opening constant across screen shapes: the designer sets the
/// horizontal field of view and half-width, and the camera's vertical ones follow the aspect
/// whenever it changes. Both projections are written, whichever the camera uses.
class HorizontalCamera : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "HorizontalCamera";
    static void Describe(engine::TypeBuilder<HorizontalCamera>& t);

    HorizontalCamera() = default;
    HorizontalCamera(const HorizontalCamera& other)
        : engine::Component(other),
          m_fieldOfView(other.m_fieldOfView),
          m_orthographicSize(other.m_orthographicSize) {}

    /// Horizontal field of view to keep, degrees.
    float FieldOfView() const { return m_fieldOfView; }
    /// Stores a new value and refits the camera; the value already held changes nothing.
    void SetFieldOfView(float degrees);
    /// Half the horizontal extent to keep for orthographic projection, world units.
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size);

    /// Refits the camera to its current aspect (looking the camera up when missing).
    void RefreshCamera();

    void OnEnable() override;
    /// Refits only in frames where the aspect changed.
    void OnUpdate() override;

    /// The aspect at the last fit; 0 before the first.
    float LastAspect() const { return lastAspect; }

private:
    void AdjustCamera(float aspect);

    engine::Ref<engine::Camera> m_camera;
    float lastAspect = 0.0f;
    float m_fieldOfView = 60.0f;
    float m_orthographicSize = 5.0f;
};

}  // namespace game
