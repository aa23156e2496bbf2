#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
}

namespace game {

/// A one-time fit of an orthographic camera to the screen before the first frame: with
/// m_EqualWidth the designer's orthographic size is read as the view's half-width, so every
/// screen shape shows the same width.
class CameraController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CameraController";
    static void Describe(engine::TypeBuilder<CameraController>& t);

    CameraController() = default;
    CameraController(const CameraController& other)
        : engine::Component(other), m_EqualWidth(other.m_EqualWidth) {}

    /// Divide the orthographic size by the aspect before the first frame.
    bool m_EqualWidth = false;
    /// The camera on the same object, looked up before the first frame.
    engine::Ref<engine::Camera> Cam;

    void OnStart() override;

private:
    void EqualWidth();
};

}  // namespace game
