/*
 * Divides the camera's orthographic size by its aspect once, at start, when the flag asks for it.
 * OnStart must fill Cam before EqualWidth reads it, and later aspect changes are not followed.
 */
#include "camera/camera_controller.h"

#include <string>
#include <vector>

#include "engine/present/camera.h"
#include "engine/scene/game_object.h"

namespace game {

void CameraController::Describe(engine::TypeBuilder<CameraController>& t) {
    t.Field("m_EqualWidth", &CameraController::m_EqualWidth)
        .Validate([](const CameraController& c) {
            std::vector<std::string> problems;
            if (!c.GetGameObject().GetComponent<engine::Camera>())
                problems.emplace_back("needs a Camera on the same object");
            return problems;
        });
}

void CameraController::OnStart() {
    Cam = GetComponent<engine::Camera>();
    if (m_EqualWidth) EqualWidth();
}

void CameraController::EqualWidth() {
    engine::Camera* camera = Cam.Get();
    if (!camera) return;
    const float aspect = camera->Aspect();
    if (aspect <= 0.0f) return;
    // A size of 5 at aspect 0.5 becomes 10, and 10 * 0.5 gives back the half-width of 5. A second
    // call would divide again.
    camera->SetOrthographicSize(camera->OrthographicSize() / aspect);
}

}  // namespace game
