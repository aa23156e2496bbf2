#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/body_desc.h"
#include "engine/physics/body_handle.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_settings.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;

namespace engine::physics {

/// A rigid-body world over Bullet that knows nothing of scene objects: bodies are named by
/// handles and carry a user id the caller maps back to its own objects.
///
/// Each Step() is one Bullet step of the fixed step length, with no substeps and no
/// interpolation; the same sequence of calls gives the same poses bit for bit. Forces, torques
/// and moves requested between steps take effect in the next step. Contact changes found in a
/// step are read with Events() after it; nothing calls back into the caller from inside Bullet.
///
/// Calls on a stale or null handle are ignored and getters return neutral values.
class PhysicsWorld {
public:
    explicit PhysicsWorld(const PhysicsSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& Settings() const { return m_Settings; }
    /// Length of the following steps, seconds (> 0; other values are refused with a warning).
    void SetStepLength(float seconds);

    // --- Bodies -------------------------------------------------------------------------------

    /// Adds a body; returns the null handle (and logs the offending field) when `desc` is invalid.
    BodyHandle CreateBody(const BodyDesc& desc);
    /// Gives the body new shapes of the same kinds, count and arrangement (a coin shrinking as it
    /// is picked up, a collider scaled), keeping the body, its contacts and its motion. False,
    /// with nothing changed, when the shapes differ in kind or count or are not usable; the
    /// caller then makes a new body.
    bool SetShapes(BodyHandle body, std::span<const ShapeDesc> shapes);
    /// Removes the body at once: it reports no further events and no query finds it.
    void DestroyBody(BodyHandle body);
    bool IsValid(BodyHandle body) const;
    /// Live bodies, enabled or not.
    std::size_t BodyCount() const { return m_LiveBodies; }

    std::uint64_t UserId(BodyHandle body) const;
    void SetUserId(BodyHandle body, std::uint64_t userId);

    /// A disabled body leaves the simulation (its contacts end silently) but keeps its state.
    void SetEnabled(BodyHandle body, bool enabled);
    bool IsEnabled(BodyHandle body) const;

    /// Layer 0..31; other values are refused with a warning.
    void SetLayer(BodyHandle body, std::uint32_t layer);
    std::uint32_t Layer(BodyHandle body) const;

    /// Bodies of the same non-zero group never touch; contacts already made between them end.
    void SetGroup(BodyHandle body, std::uint32_t group);
    std::uint32_t Group(BodyHandle body) const;

    void SetTrigger(BodyHandle body, bool isTrigger);
    bool IsTrigger(BodyHandle body) const;

    /// Switches static / dynamic / kinematic at run time, keeping the pose. A body that was
    /// kinematic starts from rest, not at the speed of its last move.
    void SetBodyType(BodyHandle body, BodyType type);
    BodyType GetBodyType(BodyHandle body) const;

    void SetUseGravity(BodyHandle body, bool useGravity);
    bool UsesGravity(BodyHandle body) const;

    void SetCollisionMode(BodyHandle body, CollisionMode mode);
    CollisionMode GetCollisionMode(BodyHandle body) const;

    /// Locks rotation about the world x, y, z axes.
    void SetFreezeRotation(BodyHandle body, glm::bvec3 freeze);

    /// See BodyDesc::canSleep; a sleeping body turned off wakes.
    void SetCanSleep(BodyHandle body, bool canSleep);
    /// Asleep: at rest and not simulated until something touches, moves or pushes it.
    bool IsSleeping(BodyHandle body) const;

    /// Fractions of linear and angular velocity lost per second, each 0..1 (clamped).
    void SetDamping(BodyHandle body, float linear, float angular);

    /// Kilograms, > 0; only dynamic bodies use it.
    void SetMass(BodyHandle body, float mass);
    float Mass(BodyHandle body) const;

    // --- Pose and motion ----------------------------------------------------------------------

    /// World position of the body's origin.
    glm::vec3 Position(BodyHandle body) const;
    glm::quat Rotation(BodyHandle body) const;
    /// Both at once, for the write-back of every moving body each step; false (and the pose
    /// left alone) for a handle that names no body.
    bool ReadPose(BodyHandle body, glm::vec3& position, glm::quat& rotation) const;
    /// Teleports at once, without sweeping or giving a kinematic body a velocity.
    void SetPosition(BodyHandle body, glm::vec3 position);
    void SetRotation(BodyHandle body, glm::quat rotation);

    /// World units per second.
    glm::vec3 Velocity(BodyHandle body) const;
    void SetVelocity(BodyHandle body, glm::vec3 velocity);
    /// Degrees per second about each world axis.
    glm::vec3 AngularVelocity(BodyHandle body) const;
    void SetAngularVelocity(BodyHandle body, glm::vec3 degreesPerSecond);

    /// Newtons through the centre of mass, acting for the next step only: the velocity changes by
    /// force × step length ÷ mass. Several calls before a step add up. Dynamic bodies only.
    void AddForce(BodyHandle body, glm::vec3 force);
    /// Newton metres about the world axes, acting for the next step only. Dynamic bodies only.
    void AddTorque(BodyHandle body, glm::vec3 torque);
    /// The force and torque added since the last step, still waiting for the next.
    glm::vec3 PendingForce(BodyHandle body) const;
    glm::vec3 PendingTorque(BodyHandle body) const;

    /// Moves the body to `position` during the next step; a kinematic body gets the velocity of
    /// that move and pushes what it meets.
    void MovePosition(BodyHandle body, glm::vec3 position);
    void MoveRotation(BodyHandle body, glm::quat rotation);
    /// Both at once: how a kinematic body follows a transform.
    void SetKinematicTarget(BodyHandle body, glm::vec3 position, glm::quat rotation);

    // --- Stepping and contacts ----------------------------------------------------------------

    /// One fixed step of Settings().stepLength.
    void Step();
    /// Steps taken so far.
    std::uint64_t StepCount() const { return m_StepCount; }

    /// Contact changes of the last step, ordered by (a, b) slot. They stay readable until the
    /// next Step(), also while bodies are created, changed or destroyed in answer to them.
    const std::vector<ContactEvent>& Events() const { return m_Events; }
    /// The points of a begin or enter event of the last step.
    std::span<const ContactPoint> Points(const ContactEvent& event) const;

    // --- Queries ------------------------------------------------------------------------------

    /// User ids of enabled bodies on `layerMask` whose shapes reach within `radius` of `center`,
    /// in slot order. The second form reuses the caller's vector.
    std::vector<std::uint64_t> OverlapSphere(glm::vec3 center, float radius,
                                             std::uint32_t layerMask = kAllLayers,
                                             TriggerQuery triggers = TriggerQuery::Include) const;
    void OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                       TriggerQuery triggers, std::vector<std::uint64_t>& out) const;

    /// The nearest enabled body on `layerMask` along the ray within `maxDistance` world units.
    /// `direction` need not be unit length; a zero direction hits nothing.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers,
                                      TriggerQuery triggers = TriggerQuery::Include) const;

    /// The point of the body's shapes nearest to `point` (world space); `point` itself when it
    /// lies inside. Empty for an invalid handle.
    std::optional<glm::vec3> ClosestPoint(BodyHandle body, glm::vec3 point) const;

private:
    struct Body;
    struct Slot;
    struct FoundPair;
    struct TrackedPair;
    class PairFilter;
    class SweepCollector;
    class LandingCollector;
    class RayCollector;

    Body* Find(BodyHandle body);
    const Body* Find(BodyHandle body) const;
    void AddToBullet(std::uint32_t index);
    void RemoveFromBullet(std::uint32_t index);
    void TakeOutOfBullet(Body& body, std::uint32_t index);
    void FlushQueued();
    // Queries see every body created so far; handing queued ones to Bullet does not change
    // what the world holds, only where Bullet keeps it.
    void FlushQueued() const { const_cast<PhysicsWorld*>(this)->FlushQueued(); }
    void Reinsert(std::uint32_t index);
    void ApplyBodyType(Body& body);
    void ApplyGravity(Body& body);
    /// Whether Bullet may put the body to sleep, by its kind and canSleep.
    void ApplySleep(Body& body);
    /// The game moved or pushed the body: a sleeping one takes part in the next step.
    void Wake(Body& body);
    void ApplyCollisionMode(Body& body);
    void MarkPending(std::uint32_t index, Body& body);
    void ForgetPairs(std::uint32_t index);
    void RebuildMovingList();
    void BeforeStep();
    void SettleLandings();
    void CollectManifolds();
    void SweepContinuousBodies();
    void DiffPairs();
    void EmitBegin(std::size_t first, std::size_t last, bool trigger);
    void EmitEnd(const TrackedPair& pair);
    ContactEvent MakeEvent(std::uint64_t key, ContactKind kind) const;
    bool Selected(const Body& body, std::uint32_t layerMask, TriggerQuery triggers) const;

    PhysicsSettings m_Settings;
    std::unique_ptr<btDefaultCollisionConfiguration> m_Configuration;
    std::unique_ptr<btCollisionDispatcher> m_Dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_Solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_World;
    std::unique_ptr<btOverlapFilterCallback> m_Filter;

    std::vector<Slot> m_Slots;
    std::vector<std::uint32_t> m_FreeSlots;
    std::size_t m_LiveBodies = 0;
    std::uint64_t m_StepCount = 0;

    // Slots whose force, torque or move waits for the next step.
    std::vector<std::uint32_t> m_Pending;
    // Bodies that joined since the last step or query, handed to Bullet together.
    std::vector<std::uint32_t> m_Queued;
    std::vector<std::uint32_t> m_QueueOrder;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_QueueRanges;
    // Non-static bodies in the simulation, in slot order; rebuilt only when membership changes.
    std::vector<std::uint32_t> m_Moving;
    bool m_MovingDirty = true;

    // Per-step scratch and the touching pairs of the last step. All keep their capacity, so a
    // running world allocates nothing here once warm.
    std::vector<FoundPair> m_Found;
    std::vector<TrackedPair> m_Touching;
    std::vector<TrackedPair> m_NextTouching;
    std::vector<ContactEvent> m_Events;
    std::vector<ContactPoint> m_Points;
    std::vector<std::uint32_t> m_SweepHits;
};

}  // namespace engine::physics
