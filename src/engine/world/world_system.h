#pragma once

namespace engine {

class World;

/// An engine area that takes part in the frame (input, physics, drawing). Registered with the
/// world, which calls it at the fixed points of the frame order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// First in the frame: gather this frame's input.
    virtual void BeginFrame(World& /*world*/) {}
    /// Inside each physics step, after the components' physics-step hooks: step the simulation
    /// and deliver its contacts.
    virtual void PhysicsStep(World& /*world*/, float /*stepSeconds*/) {}
    /// After the frame's hooks, tweens and destructions: draw it.
    virtual void Draw(World& /*world*/) {}
    /// The current scene is about to be torn down (its components are still there).
    virtual void SceneUnloading(World& /*world*/) {}
    /// A new scene has been created and enabled.
    virtual void SceneLoaded(World& /*world*/) {}
};

}  // namespace engine
