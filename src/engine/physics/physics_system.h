#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/collision.h"
#include "engine/scene/field.h"
#include "engine/scene/transform.h"
#include "engine/world/world_system.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class World;

/// The nearest collider a ray met.
struct RaycastHit {
    /// World position of the hit.
    glm::vec3 point{0.0f};
    /// Unit surface normal at the hit, facing the ray's origin.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    /// From the ray's origin, world units.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The Rigidbody the collider moves with; null for a static collider.
    Rigidbody* rigidbody = nullptr;
};

/// Runs the rigid-body world for the scene objects of one World: it adds itself to the world's
/// frame and as the world's PhysicsSystem service on construction, and leaves both when
/// destroyed. Colliders and Rigidbodies find it through the service; those live before it was
/// made get their bodies at once.
///
/// Each physics step of the world, in order:
///   1. transforms that changed since the last step are pushed into the bodies: a dynamic body
///      is teleported, kinematic bodies and colliders without a body of their own follow
///      (SetKinematicTarget); changed layers, trigger switches, shapes and Rigidbody fields are
///      applied;
///   2. exactly one step of the world clock's physics step length;
///   3. dynamic bodies (and kinematic ones given MovePosition) write their pose into their
///      transforms, parents before children, each once and only when it moved (a body at rest
///      or asleep leaves its transform and the subtree under it unmarked);
///   4. the step's contacts go to OnCollisionEnter/Exit and OnTriggerEnter/Exit of every live
///      component on each collider's object and, when the collider moves with a Rigidbody on
///      another object, on that object too; each component once per event, checked live right
///      before its call. Handlers may enable, disable, create and destroy objects and
///      components; a body disabled by an earlier handler still has its event delivered to the
///      live components of the other side.
class PhysicsSystem : public WorldSystem {
public:
    explicit PhysicsSystem(World& world, const physics::PhysicsSettings& settings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    World& GetWorld() const { return m_World; }
    /// The world of bodies underneath, for diagnostics and tests (body counts, contact events).
    physics::PhysicsWorld& Bodies() { return m_Bodies; }
    const physics::PhysicsWorld& Bodies() const { return m_Bodies; }

    void PhysicsStep(World& world, float stepSeconds) override;

    /// Colliders on `layers` whose shapes reach within `radius` of `center`, in a stable order
    /// (the order their bodies were made, then component order). The second form reuses `out`.
    std::vector<Collider*> OverlapSphere(
        glm::vec3 center, float radius, LayerMask layers = LayerMask::All(),
        physics::TriggerQuery triggers = physics::TriggerQuery::Include);
    void OverlapSphere(glm::vec3 center, float radius, LayerMask layers,
                       physics::TriggerQuery triggers, std::vector<Collider*>& out);
    /// The nearest collider on `layers` along the ray within `maxDistance` world units.
    std::optional<RaycastHit> Raycast(
        glm::vec3 origin, glm::vec3 direction, float maxDistance,
        LayerMask layers = LayerMask::All(),
        physics::TriggerQuery triggers = physics::TriggerQuery::Include);

    /// Brings the bodies of `object` in line with its components (called by the components'
    /// lifecycle hooks; harmless at any time).
    void Sync(GameObject& object);
    /// Sync of `object` and every descendant: a Rigidbody changes what its hierarchy's colliders
    /// are.
    void SyncTree(GameObject& object);
    /// Queues a SyncTree of `object` until the next step, query or Rigidbody call, so that the
    /// fields set right after AddComponent count when the body is made.
    void SyncLater(GameObject& object);
    /// Runs the queued syncs.
    void Flush();

private:
    friend class Rigidbody;

    struct Side {
        Collider* collider = nullptr;
        GameObject* colliderObject = nullptr;
        GameObject* rigidbodyObject = nullptr;
    };
    struct Resolved {
        Side a;
        Side b;
    };

    /// Whether a Rigidbody's body is made of the colliders that should make it now, with their
    /// trigger switches (`sameColliders`), and at their sizes (`sameShapes`); `count` of them.
    struct ShapesMatch {
        bool sameColliders = false;
        bool sameShapes = true;
        std::size_t count = 0;
    };

    void SyncRigidbody(Rigidbody& rb, GameObject& object);
    ShapesMatch MatchShapes(const Rigidbody& rb, const GameObject& object, bool anySolid,
                            glm::vec3 scale) const;
    /// New sizes for the body's shapes; false when the body cannot take them.
    bool ResizeShapes(Rigidbody& rb, glm::vec3 scale);
    void ReleaseRigidbody(Rigidbody& rb);
    void BuildRigidbody(Rigidbody& rb, GameObject& object);
    /// The description of the next body to make, every field at its default.
    physics::BodyDesc& FreshDesc();
    /// Joins the colliders of `object` that make its body to `rb`, adding their shapes at
    /// `scale`; true when they are all triggers (nothing solid on the object).
    bool JoinShapes(Rigidbody& rb, GameObject& object, glm::vec3 scale,
                    std::vector<physics::ShapeDesc>& shapes);
    void ApplyRigidbodyFields(Rigidbody& rb);
    void SyncOwnBody(Collider& c, Rigidbody* owner, std::uint32_t group);
    void ReleaseCollider(Collider& c);
    void BuildOwnBody(Collider& c, Rigidbody* owner, std::uint32_t group);
    void ListOwnBody(Collider& c);
    void UnlistOwnBody(Collider& c);
    /// The colliders with bodies of their own on the transforms changed since the last step, in
    /// the order of m_OwnBodies.
    void CollectChanged(std::vector<Collider*>& out) const;
    std::uint32_t GroupOf(GameObject& object, bool includeSelf, Rigidbody** nearest);
    std::uint32_t IdOf(Rigidbody& rb);

    template <typename T>
    static void AddListed(std::vector<T*>& list, T& item);
    template <typename T>
    static void RemoveListed(std::vector<T*>& list, T& item);

    void RefreshFlags();
    /// Hands changed trigger switches to the bodies; `inStep`: a resync they need runs in this
    /// step's push (else at the next flush).
    void RefreshTriggers(bool inStep);
    /// Hands `object`'s layer to `body` when it differs from `layer`, the one the body has.
    void SyncLayer(physics::BodyHandle body, int& layer, const GameObject& object);
    void PushTransforms();
    void SortRigidbodies();
    /// A Rigidbody's changed fields, layer and transform to its body; what needs a rebuild goes
    /// to m_Resync.
    void PushRigidbody(Rigidbody& rb);
    /// The same for a moved collider with a body of its own.
    void PushOwnBody(Collider& c);
    void WriteBack();
    void Deliver();
    Side Resolve(std::uint64_t userId, const physics::ContactEvent& event) const;
    /// `told`: the side already told of this event, whose objects are skipped.
    void DeliverTo(const Side& receiver, const Side& other, const physics::ContactEvent& event,
                   const Collision* collision, const Side* told);
    Collider* PickShape(const Rigidbody& rb, glm::vec3 worldPoint) const;

    World& m_World;
    physics::PhysicsWorld m_Bodies;
    std::uint32_t m_NextId = 0;

    std::vector<Rigidbody*> m_Rigidbodies;
    std::vector<Collider*> m_OwnBodies;
    bool m_OrderDirty = false;
    /// The transforms of m_OwnBodies that moved or changed layer since the last step.
    TransformChangeList m_Changes;

    std::vector<Ref<GameObject>> m_Later;
    // Scratch kept between steps so a running level allocates nothing here.
    std::vector<GameObject*> m_Resync;
    std::vector<Collider*> m_Changed;
    std::vector<Resolved> m_Resolved;
    std::vector<ContactPoint> m_Points;
    std::vector<physics::ShapeDesc> m_Shapes;
    physics::BodyDesc m_Desc;
    std::vector<std::uint64_t> m_Ids;
};

}  // namespace engine
