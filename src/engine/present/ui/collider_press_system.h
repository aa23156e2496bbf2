#pragma once

#include "engine/core/ref.h"
#include "engine/world/world_system.h"

namespace engine {

class GameObject;
class World;

/// Presses on scene objects: in the frame's input stage, a primary press that did not begin on
/// the interface casts the main camera's ray through the press point into physics (triggers
/// included, up to the camera's far clip), and the object of the first collider met is pressed.
/// Its live PointerHandler components get OnPointerDown that frame, OnPointerDrag on each later
/// frame the press is held, and OnPointerUp in the frame it ends, even when the pointer has left
/// the object. A destroyed object simply stops hearing.
///
/// Make it after the UI event system (systems run in the order added): it reads whether the
/// press began on the interface. It adds itself to the world's frame and leaves it when destroyed.
class ColliderPressSystem : public WorldSystem {
public:
    explicit ColliderPressSystem(World& world);
    ~ColliderPressSystem() override;
    ColliderPressSystem(const ColliderPressSystem&) = delete;
    ColliderPressSystem& operator=(const ColliderPressSystem&) = delete;

    void BeginFrame(World& world) override;
    void SceneUnloading(World& world) override;

    /// The object the held press landed on; null when none.
    GameObject* PressedObject() const { return m_Pressed.Get(); }

private:
    enum class Call { Down, Drag, Up };
    static void Send(GameObject& object, Call call);

    World& m_World;
    Ref<GameObject> m_Pressed;
};

}  // namespace engine
