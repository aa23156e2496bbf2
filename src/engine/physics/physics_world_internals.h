#pragma once

// The private records of PhysicsWorld, shared by the files that implement it. Not for callers.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/bullet_memory.h"
#include "engine/physics/physics_world.h"

namespace engine::physics {

struct PhysicsWorld::Body {
    // From the pool, like Bullet's own parts of the body, so making one during a race costs no
    // system allocation.
    static void* operator new(std::size_t size) { return bullet_memory::Allocate(size); }
    static void operator delete(void* p) noexcept { bullet_memory::Free(p); }

    // Shapes are declared before the rigid body so that they outlive it.
    std::vector<std::unique_ptr<btCollisionShape>, PoolAllocator<std::unique_ptr<btCollisionShape>>>
        children;
    std::unique_ptr<btCollisionShape> root;
    std::unique_ptr<btRigidBody> rigid;

    std::vector<ShapeDesc, PoolAllocator<ShapeDesc>> shapes;
    BodyType type = BodyType::Dynamic;
    CollisionMode mode = CollisionMode::Discrete;
    float mass = 1.0f;
    std::uint32_t layer = 0;
    std::uint64_t userId = 0;
    // Mirrored in the rigid body's second user index, where the pair filter reads it.
    std::uint32_t group = 0;
    bool enabled = true;
    // Takes part in the simulation (enabled and alive).
    bool inWorld = false;
    // In the simulation but not yet handed to Bullet; see PhysicsWorld::FlushQueued.
    bool queued = false;
    bool trigger = false;
    bool useGravity = true;
    glm::bvec3 freeze{false};
    bool canSleep = false;
    // Smallest half size over the shapes: how far the body may move in a step before a
    // continuous body needs sweeping.
    float minExtent = 0.0f;

    // Requests waiting for the next step.
    bool pending = false;
    bool movePosition = false;
    bool moveRotation = false;
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
    glm::vec3 targetPosition{0.0f};
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Where the last step started, for sweeps and the relative velocity of contacts.
    btVector3 stepStartPosition{0, 0, 0};
    btVector3 stepStartVelocity{0, 0, 0};
};

struct PhysicsWorld::Slot {
    std::unique_ptr<Body> body;
    std::uint32_t generation = 0;
};

// One reason, found in the last step, to think a pair touches: a manifold with points, or a hit
// of a continuous body's sweep.
struct PhysicsWorld::FoundPair {
    std::uint64_t key = 0;  // lower slot in the high half
    std::uint32_t order = 0;
    bool trigger = false;
    // The surfaces met as the step began; false for a pair found only because the solver had to
    // stop them meeting during it.
    bool metAtStart = true;
    const btPersistentManifold* manifold = nullptr;
    std::uint32_t sweepBody = 0;  // the swept slot, when manifold is null
    btVector3 sweepPoint{0, 0, 0};
    btVector3 sweepNormal{0, 1, 0};
};

struct PhysicsWorld::TrackedPair {
    std::uint64_t key = 0;
    bool trigger = false;
};

inline std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}
inline std::uint32_t PairLow(std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32);
}
inline std::uint32_t PairHigh(std::uint64_t key) {
    return static_cast<std::uint32_t>(key);
}

/// Whether Bullet should test a pair at all: never two static bodies, never two bodies of one
/// group, and never two bodies that cannot move each other unless one is a trigger (a kinematic
/// ball passing a static hoop).
inline bool WantsPair(const btCollisionObject& a, const btCollisionObject& b) {
    if (a.isStaticObject() && b.isStaticObject()) return false;
    if (a.getUserIndex2() != 0 && a.getUserIndex2() == b.getUserIndex2()) return false;
    const bool anyDynamic = !a.isStaticOrKinematicObject() || !b.isStaticOrKinematicObject();
    const bool anyTrigger = !a.hasContactResponse() || !b.hasContactResponse();
    return anyDynamic || anyTrigger;
}

}  // namespace engine::physics
