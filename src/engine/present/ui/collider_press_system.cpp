/*
 * Turns the primary button into down, drag and up calls on the scene object under the pointer.
 * BeginFrame first serves the object already held, then looks for a new press with a ray from the
 * main camera. m_Pressed carries the held object from frame to frame through a reference that
 * reads as null once the object is gone.
 */
#include "engine/present/ui/collider_press_system.h"

#include <vector>

#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/present/camera.h"
#include "engine/present/ui/pointer_handler.h"
#include "engine/present/ui/ui_event_system.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"

namespace engine {

ColliderPressSystem::ColliderPressSystem(World& world) : m_World(world) {
    m_World.AddSystem(this);
}

ColliderPressSystem::~ColliderPressSystem() {
    m_World.RemoveSystem(this);
}

void ColliderPressSystem::Send(GameObject& object, Call call) {
    // A handler may add or remove components of its object; call those that were there.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : object.Components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.emplace_back(c.get());
    for (const Ref<Component>& ref : handlers) {
        Component* component = ref.Get();
        // Checked right before each call, because an earlier handler may have destroyed or
        // disabled this one.
        if (!component || !component->IsActiveAndEnabled()) continue;
        auto* handler = dynamic_cast<PointerHandler*>(component);
        switch (call) {
            case Call::Down:
                handler->OnPointerDown();
                break;
            case Call::Drag:
                handler->OnPointerDrag();
                break;
            case Call::Up:
                handler->OnPointerUp();
                break;
        }
    }
}

void ColliderPressSystem::BeginFrame(World& world) {
    const InputSnapshot& input = Input(world);
    if (GameObject* held = m_Pressed.Get()) {
        if (input.GetMouseButtonUp(0)) {
            // Cleared before the handlers run, so PressedObject() is already null inside
            // OnPointerUp. A press that begins in the same frame as this release is still picked
            // up below.
            m_Pressed.Reset();
            Send(*held, Call::Up);
        } else if (input.GetMouseButton(0) && !input.GetMouseButtonDown(0)) {
            Send(*held, Call::Drag);
        }
    }
    if (!input.GetMouseButtonDown(0) || IsPressOnUi(world)) return;
    const Camera* camera = Camera::Main(world);
    if (!camera) return;
    const Ray ray =
        camera->ScreenPointToRay(input.PrimaryPressThisFrame().value_or(input.MousePosition()));
    const std::optional<RaycastHit> hit =
        Physics::Raycast(world, ray.origin, ray.direction, camera->m_FarClip);
    if (!hit || !hit->collider) return;
    GameObject& object = hit->collider->GetGameObject();
    // Stored before sending, so PressedObject() names this object inside OnPointerDown.
    m_Pressed = Ref<GameObject>(&object);
    Send(object, Call::Down);
}

void ColliderPressSystem::SceneUnloading(World&) {
    // The press is dropped without an OnPointerUp, so handlers cannot count on receiving one.
    m_Pressed.Reset();
}

}  // namespace engine
