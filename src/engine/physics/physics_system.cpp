#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/log/log.h"
#include "engine/physics/closest_point.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"

namespace engine {
namespace {

constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);

// A body's user id is the address of the component that owns it; components are allocated on
// their own, so the lowest bit is free to tell a Rigidbody's body from a lone collider's.
constexpr std::uint64_t kRigidbodyBit = 1;

std::uint64_t IdOfBody(const Rigidbody& rb) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&rb)) | kRigidbodyBit;
}
std::uint64_t IdOfBody(const Collider& c) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&c));
}
Rigidbody* RigidbodyOf(std::uint64_t userId) {
    if ((userId & kRigidbodyBit) == 0) return nullptr;
    return reinterpret_cast<Rigidbody*>(static_cast<std::uintptr_t>(userId & ~kRigidbodyBit));
}
Collider* ColliderOf(std::uint64_t userId) {
    if ((userId & kRigidbodyBit) != 0) return nullptr;
    return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(userId));
}

Rigidbody* LiveRigidbodyOn(const GameObject& object) {
    for (const auto& c : object.Components()) {
        auto* rb = Rigidbody::From(*c);
        if (rb && rb->IsActiveAndEnabled()) return rb;
    }
    return nullptr;
}

glm::vec3 AbsScale(const Transform& t) {
    return glm::abs(t.LossyScale());
}

bool SameShape(const physics::ShapeDesc& a, const physics::ShapeDesc& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.height == b.height && a.localPosition == b.localPosition &&
           a.localRotation == b.localRotation;
}

// A collider scaled down to nothing (a coin at the end of its pick-up shrink) has no shape a body
// can take. It keeps the smallest size it had until it grows again or goes, rather than losing
// its body, so nothing is logged as broken and growing back needs no rebuild.
bool HasSize(const physics::ShapeDesc& s) {
    switch (s.kind) {
        case physics::ShapeKind::Box:
            return s.halfExtents.x > 0.0f && s.halfExtents.y > 0.0f && s.halfExtents.z > 0.0f;
        case physics::ShapeKind::Capsule:
            return s.radius > 0.0f && s.height > 0.0f;
        case physics::ShapeKind::Sphere:
            return s.radius > 0.0f;
    }
    return false;
}

float SafeMass(const Rigidbody& rb) {
    if (std::isfinite(rb.m_Mass) && rb.m_Mass > 0.0f) return rb.m_Mass;
    Log::Error("object '{}': Rigidbody.m_Mass must be > 0 (got {}); using 1",
               rb.GetGameObject().Name(), rb.m_Mass);
    return 1.0f;
}

float SafeDrag(float drag) {
    return std::isfinite(drag) ? std::clamp(drag, 0.0f, 1.0f) : 0.0f;
}

physics::CollisionMode ModeOf(CollisionDetection detection) {
    return detection == CollisionDetection::Continuous ? physics::CollisionMode::Continuous
                                                       : physics::CollisionMode::Discrete;
}

/// A live collider that is not a trigger on `object`.
bool HasLiveSolid(const GameObject& object) {
    for (const auto& c : object.Components()) {
        auto* collider = Collider::From(*c);
        if (collider && collider->IsActiveAndEnabled() && !collider->m_IsTrigger) return true;
    }
    return false;
}

/// The Rigidbody's designer fields as the body gets them.
void DescribeMotion(const Rigidbody& rb, physics::BodyDesc& desc) {
    desc.type = rb.m_IsKinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
    desc.mass = SafeMass(rb);
    desc.useGravity = rb.m_UseGravity;
    desc.collisionMode = ModeOf(rb.m_CollisionDetection);
    desc.linearDamping = SafeDrag(rb.m_Drag);
    desc.angularDamping = SafeDrag(rb.m_AngularDrag);
    desc.canSleep = rb.m_CanSleep;
}

/// What a rebuilt body carries on from the old one: its motion, and the pushes given to it since
/// the last step (a trigger turning solid in the same call as a push must not lose the push).
struct CarriedMotion {
    glm::vec3 velocity{0.0f};
    glm::vec3 spin{0.0f};
    glm::vec3 force{0.0f};
    glm::vec3 torque{0.0f};
};

CarriedMotion TakeMotion(const physics::PhysicsWorld& bodies, physics::BodyHandle body) {
    return {bodies.Velocity(body), bodies.AngularVelocity(body), bodies.PendingForce(body),
            bodies.PendingTorque(body)};
}

void GiveMotion(physics::PhysicsWorld& bodies, physics::BodyHandle body, const CarriedMotion& m) {
    bodies.SetVelocity(body, m.velocity);
    bodies.SetAngularVelocity(body, m.spin);
    if (m.force != glm::vec3(0.0f)) bodies.AddForce(body, m.force);
    if (m.torque != glm::vec3(0.0f)) bodies.AddTorque(body, m.torque);
}

int DepthOf(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent())
        ++depth;
    return depth;
}

}  // namespace

template <typename T>
void PhysicsSystem::AddListed(std::vector<T*>& list, T& item) {
    if (item.m_Link.listIndex != kNotListed) return;
    item.m_Link.listIndex = list.size();
    list.push_back(&item);
}

template <typename T>
void PhysicsSystem::RemoveListed(std::vector<T*>& list, T& item) {
    const std::size_t index = item.m_Link.listIndex;
    if (index == kNotListed) return;
    list[index] = list.back();
    list[index]->m_Link.listIndex = index;
    list.pop_back();
    item.m_Link.listIndex = kNotListed;
}

PhysicsSystem::PhysicsSystem(World& world, const physics::PhysicsSettings& settings)
    : m_World(world), m_Bodies([&] {
          physics::PhysicsSettings s = settings;
          s.stepLength = world.GetClock().FixedDeltaTime();
          return s;
      }()) {
    const std::size_t capacity = std::max<std::size_t>(settings.bodyCapacity, 16);
    m_Rigidbodies.reserve(capacity);
    m_OwnBodies.reserve(capacity);
    m_Resync.reserve(64);
    m_Changes.Reserve(capacity);
    m_Changed.reserve(capacity);
    m_Later.reserve(64);
    m_Resolved.reserve(capacity);
    m_Points.reserve(64);
    m_Shapes.reserve(16);
    m_Desc.shapes.reserve(16);
    m_Ids.reserve(capacity);
    m_World.AddSystem(this);
    m_World.SetService<PhysicsSystem>(this);
    for (GameObject* root : m_World.GetScene().Roots())
        SyncTree(*root);
}

PhysicsSystem::~PhysicsSystem() {
    // Components outlive the system when the world is torn down after it: leave them with no
    // body to reach.
    for (Rigidbody* rb : m_Rigidbodies) {
        BodyLinks::LeaveAll(*rb);
        rb->m_Link.body = {};
        rb->m_Link.listIndex = kNotListed;
    }
    for (Collider* c : m_OwnBodies) {
        c->GetTransform().WatchChanges(nullptr);
        c->m_Link.body = {};
        BodyLinks::Follow(*c, nullptr);
        c->m_Link.listIndex = kNotListed;
    }
    m_World.RemoveSystem(this);
    if (m_World.GetService<PhysicsSystem>() == this) m_World.SetService<PhysicsSystem>(nullptr);
}

// --- Keeping bodies in line with components -----------------------------------------------

std::uint32_t PhysicsSystem::IdOf(Rigidbody& rb) {
    if (rb.m_Link.id == 0) rb.m_Link.id = ++m_NextId;
    return rb.m_Link.id;
}

std::uint32_t PhysicsSystem::GroupOf(GameObject& object, bool includeSelf, Rigidbody** nearest) {
    // The outermost Rigidbody names the group, so a runner, its carried ball and its limbs are
    // one thing that never collides with itself.
    std::uint32_t group = 0;
    const Transform& self = object.GetTransform();
    for (const Transform* t = includeSelf ? &self : self.Parent(); t; t = t->Parent()) {
        if (Rigidbody* rb = LiveRigidbodyOn(t->GetGameObject())) {
            if (nearest && !*nearest) *nearest = rb;
            Rigidbody* kept = rb->m_Link.keptGroup.Get();
            group = IdOf(kept ? *kept : *rb);
        }
    }
    return group;
}

void PhysicsSystem::SyncLater(GameObject& object) {
    m_Later.emplace_back(&object);
}

void PhysicsSystem::Flush() {
    // Index loop: a sync never queues more, but stay safe if one ever does.
    for (std::size_t i = 0; i < m_Later.size(); ++i)
        if (GameObject* object = m_Later[i].Get()) SyncTree(*object);
    m_Later.clear();
}

void PhysicsSystem::SyncTree(GameObject& object) {
    Sync(object);
    const Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.Children().size(); ++i)
        SyncTree(t.Children()[i]->GetGameObject());
}

void PhysicsSystem::Sync(GameObject& object) {
    if (object.IsTemplate()) return;
    Rigidbody* live = LiveRigidbodyOn(object);
    for (const auto& c : object.Components()) {
        if (auto* rb = Rigidbody::From(*c); rb && rb != live) ReleaseRigidbody(*rb);
    }
    if (live) {
        SyncRigidbody(*live, object);
        return;
    }
    // The group walks every object above: only for an object with a collider to place, which
    // most of a scene's objects are not.
    Rigidbody* owner = nullptr;
    std::optional<std::uint32_t> group;
    for (const auto& c : object.Components()) {
        auto* collider = Collider::From(*c);
        if (!collider) continue;
        if (collider->IsActiveAndEnabled()) {
            if (!group) group = GroupOf(object, false, &owner);
            SyncOwnBody(*collider, owner, *group);
        } else {
            ReleaseCollider(*collider);
        }
    }
}

PhysicsSystem::ShapesMatch PhysicsSystem::MatchShapes(const Rigidbody& rb, const GameObject& object,
                                                      bool anySolid, glm::vec3 scale) const {
    const auto& shapes = rb.m_Link.bodies.Shapes();
    ShapesMatch match;
    match.sameColliders = m_Bodies.IsValid(rb.m_Link.body);
    for (const auto& c : object.Components()) {
        auto* collider = Collider::From(*c);
        if (!collider || !collider->IsActiveAndEnabled()) continue;
        if (anySolid && collider->m_IsTrigger) continue;
        match.sameColliders = match.sameColliders && match.count < shapes.size() &&
                              shapes[match.count] == collider &&
                              collider->m_Link.trigger == collider->m_IsTrigger;
        match.sameShapes =
            match.sameShapes && SameShape(collider->m_Link.shape, collider->Shape(scale));
        ++match.count;
    }
    match.sameColliders = match.sameColliders && match.count == shapes.size();
    return match;
}

void PhysicsSystem::SyncRigidbody(Rigidbody& rb, GameObject& object) {
    // Solid colliders make the body; triggers join it only when there is nothing solid, and
    // otherwise follow it as bodies of their own (one body is either solid or a trigger).
    const bool anySolid = HasLiveSolid(object);
    const std::uint32_t group = GroupOf(object, true, nullptr);
    const glm::vec3 scale = AbsScale(object.GetTransform());
    const ShapesMatch match = MatchShapes(rb, object, anySolid, scale);
    for (const auto& c : object.Components()) {
        auto* collider = Collider::From(*c);
        if (!collider) continue;
        const bool live = collider->IsActiveAndEnabled();
        if (live && (!anySolid || !collider->m_IsTrigger)) {
            if (m_Bodies.IsValid(collider->m_Link.body)) ReleaseCollider(*collider);
            continue;
        }
        BodyLinks::Leave(*collider);
        if (live) {
            SyncOwnBody(*collider, &rb, group);
        } else {
            ReleaseCollider(*collider);
        }
    }
    if (match.count == 0) {
        ReleaseRigidbody(rb);
        return;
    }
    bool same = match.sameColliders;
    if (same && !match.sameShapes) same = ResizeShapes(rb, scale);
    if (!same) {
        BuildRigidbody(rb, object);
        return;
    }
    if (group != rb.m_Link.group) {
        rb.m_Link.group = group;
        m_Bodies.SetGroup(rb.m_Link.body, group);
    }
    SyncLayer(rb.m_Link.body, rb.m_Link.layer, object);
    ApplyRigidbodyFields(rb);
}

bool PhysicsSystem::ResizeShapes(Rigidbody& rb, glm::vec3 scale) {
    // The same colliders at a new size keep the body (and its motion and contacts).
    const auto& shapes = rb.m_Link.bodies.Shapes();
    m_Shapes.clear();
    for (const Collider* c : shapes)
        m_Shapes.push_back(c->Shape(scale));
    if (!std::all_of(m_Shapes.begin(), m_Shapes.end(), HasSize)) return true;
    if (!m_Bodies.SetShapes(rb.m_Link.body, m_Shapes)) return false;
    for (std::size_t i = 0; i < m_Shapes.size(); ++i) {
        shapes[i]->m_Link.shape = m_Shapes[i];
        shapes[i]->m_Link.scale = scale;
    }
    rb.m_Link.scale = scale;
    return true;
}

void PhysicsSystem::BuildRigidbody(Rigidbody& rb, GameObject& object) {
    auto& link = rb.m_Link;
    const bool had = m_Bodies.IsValid(link.body);
    CarriedMotion motion;
    if (had) {
        motion = TakeMotion(m_Bodies, link.body);
        m_Bodies.DestroyBody(link.body);
    }
    BodyLinks::LeaveAll(rb);

    const Transform& t = object.GetTransform();
    const glm::vec3 scale = AbsScale(t);
    physics::BodyDesc& desc = FreshDesc();
    const bool allTriggers = JoinShapes(rb, object, scale, desc.shapes);

    link.applied = rb.Wanted();
    link.group = GroupOf(object, true, nullptr);
    link.layer = object.Layer();
    link.scale = scale;
    link.parent = t.Parent();
    link.depth = DepthOf(t);
    link.moved = false;
    DescribeMotion(rb, desc);
    desc.freezeRotation = link.applied.freeze;
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    desc.isTrigger = allTriggers;
    desc.layer = static_cast<std::uint32_t>(link.layer);
    desc.userId = IdOfBody(rb);
    desc.group = link.group;
    link.body = m_Bodies.CreateBody(desc);
    link.poseVersion = t.PoseVersion();
    if (!m_Bodies.IsValid(link.body)) {
        Log::Error("object '{}': its Rigidbody got no body (see the error before)", object.Name());
        BodyLinks::LeaveAll(rb);
        RemoveListed(m_Rigidbodies, rb);
        return;
    }
    if (had && !rb.m_IsKinematic) GiveMotion(m_Bodies, link.body, motion);
    AddListed(m_Rigidbodies, rb);
    m_OrderDirty = true;
}

bool PhysicsSystem::JoinShapes(Rigidbody& rb, GameObject& object, glm::vec3 scale,
                               std::vector<physics::ShapeDesc>& shapes) {
    const bool allTriggers = !HasLiveSolid(object);
    for (const auto& c : object.Components()) {
        auto* collider = Collider::From(*c);
        if (!collider || !collider->IsActiveAndEnabled()) continue;
        if (!allTriggers && collider->m_IsTrigger) continue;
        collider->m_Link.trigger = collider->m_IsTrigger;
        collider->m_Link.scale = scale;
        collider->m_Link.shape = collider->Shape(scale);
        shapes.push_back(collider->m_Link.shape);
        BodyLinks::Join(rb, *collider);
    }
    return allTriggers;
}

physics::BodyDesc& PhysicsSystem::FreshDesc() {
    // The shape list keeps its room from body to body; every other field starts over.
    std::vector<physics::ShapeDesc> shapes = std::move(m_Desc.shapes);
    shapes.clear();
    m_Desc = {};
    m_Desc.shapes = std::move(shapes);
    return m_Desc;
}

void PhysicsSystem::ReleaseRigidbody(Rigidbody& rb) {
    auto& link = rb.m_Link;
    BodyLinks::LeaveAll(rb);
    if (m_Bodies.IsValid(link.body)) m_Bodies.DestroyBody(link.body);
    link.body = {};
    link.moved = false;
    RemoveListed(m_Rigidbodies, rb);
    // Followers that lost their Rigidbody outside its own hierarchy (re-parented away from it
    // this frame) must not keep pointing at it. Each lets go before it is synced: a trigger
    // following the Rigidbody on its own object would otherwise release it again, without end.
    std::vector<GameObject*> strays;
    for (Collider* c : m_OwnBodies)
        if (c->m_Link.bodies.Owner() == &rb) {
            BodyLinks::Follow(*c, nullptr);
            strays.push_back(&c->GetGameObject());
        }
    for (GameObject* object : strays)
        Sync(*object);
}

void PhysicsSystem::ApplyRigidbodyFields(Rigidbody& rb) {
    auto& link = rb.m_Link;
    if (link.applied.Matches(rb) || !m_Bodies.IsValid(link.body)) return;
    const Rigidbody::Applied wanted = rb.Wanted();
    const Rigidbody::Applied& had = link.applied;
    const physics::BodyHandle body = link.body;
    if (wanted.mass != had.mass) m_Bodies.SetMass(body, SafeMass(rb));
    if (wanted.kinematic != had.kinematic) {
        m_Bodies.SetBodyType(
            body, wanted.kinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic);
    }
    if (wanted.useGravity != had.useGravity) m_Bodies.SetUseGravity(body, wanted.useGravity);
    if (wanted.detection != had.detection) {
        m_Bodies.SetCollisionMode(body, ModeOf(wanted.detection));
    }
    if (wanted.freeze != had.freeze) m_Bodies.SetFreezeRotation(body, wanted.freeze);
    if (wanted.canSleep != had.canSleep) m_Bodies.SetCanSleep(body, wanted.canSleep);
    if (wanted.drag != had.drag || wanted.angularDrag != had.angularDrag) {
        m_Bodies.SetDamping(body, SafeDrag(wanted.drag), SafeDrag(wanted.angularDrag));
    }
    link.applied = wanted;
}

void PhysicsSystem::SyncOwnBody(Collider& c, Rigidbody* owner, std::uint32_t group) {
    auto& link = c.m_Link;
    BodyLinks::Leave(c);
    if (!m_Bodies.IsValid(link.body)) {
        BuildOwnBody(c, owner, group);
        return;
    }
    const Transform& t = c.GetTransform();
    const glm::vec3 scale = AbsScale(t);
    const physics::ShapeDesc shape = c.Shape(scale);
    if (!SameShape(link.shape, shape) && HasSize(shape)) {
        // A collider that grows or shrinks (a coin as it is picked up) keeps its body.
        if (!m_Bodies.SetShapes(link.body, {&shape, 1})) {
            BuildOwnBody(c, owner, group);
            return;
        }
        link.shape = shape;
    }
    link.scale = scale;
    BodyLinks::Follow(c, owner);
    m_Bodies.SetBodyType(link.body,
                         owner ? physics::BodyType::Kinematic : physics::BodyType::Static);
    if (group != link.group) {
        link.group = group;
        m_Bodies.SetGroup(link.body, group);
    }
    if (c.m_IsTrigger != link.trigger) {
        link.trigger = c.m_IsTrigger;
        m_Bodies.SetTrigger(link.body, link.trigger);
    }
    SyncLayer(link.body, link.layer, c.GetGameObject());
}

void PhysicsSystem::BuildOwnBody(Collider& c, Rigidbody* owner, std::uint32_t group) {
    auto& link = c.m_Link;
    if (m_Bodies.IsValid(link.body)) m_Bodies.DestroyBody(link.body);
    const Transform& t = c.GetTransform();
    BodyLinks::Follow(c, owner);
    link.group = group;
    link.layer = c.GetGameObject().Layer();
    link.trigger = c.m_IsTrigger;
    link.scale = AbsScale(t);
    link.shape = c.Shape(link.scale);
    link.poseVersion = t.PoseVersion();
    physics::BodyDesc& desc = FreshDesc();
    desc.type = owner ? physics::BodyType::Kinematic : physics::BodyType::Static;
    desc.shapes.push_back(link.shape);
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    desc.isTrigger = link.trigger;
    desc.layer = static_cast<std::uint32_t>(link.layer);
    desc.userId = IdOfBody(c);
    desc.group = group;
    link.body = m_Bodies.CreateBody(desc);
    if (!m_Bodies.IsValid(link.body)) {
        Log::Error("object '{}': its {} got no body (see the error before)",
                   c.GetGameObject().Name(), c.Type().name);
        BodyLinks::Follow(c, nullptr);
        UnlistOwnBody(c);
        return;
    }
    ListOwnBody(c);
}

void PhysicsSystem::ListOwnBody(Collider& c) {
    AddListed(m_OwnBodies, c);
    c.GetTransform().WatchChanges(&m_Changes);
}

void PhysicsSystem::UnlistOwnBody(Collider& c) {
    RemoveListed(m_OwnBodies, c);
    // The transform stays watched while another collider on it still follows it.
    for (const auto& component : c.GetGameObject().Components()) {
        auto* other = Collider::From(*component);
        if (other && other->m_Link.listIndex != kNotListed) return;
    }
    c.GetTransform().WatchChanges(nullptr);
}

void PhysicsSystem::CollectChanged(std::vector<Collider*>& out) const {
    out.clear();
    for (const Transform* t : m_Changes.Changed()) {
        for (const auto& component : t->GetGameObject().Components()) {
            auto* c = Collider::From(*component);
            if (c && c->m_Link.listIndex != kNotListed) out.push_back(c);
        }
    }
    // Bodies rebuilt in one step are made in the order of m_OwnBodies, not in the order the game
    // happened to move their objects.
    std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) {
        return x->m_Link.listIndex < y->m_Link.listIndex;
    });
}

void PhysicsSystem::ReleaseCollider(Collider& c) {
    auto& link = c.m_Link;
    if (m_Bodies.IsValid(link.body)) m_Bodies.DestroyBody(link.body);
    link.body = {};
    BodyLinks::Follow(c, nullptr);
    BodyLinks::Leave(c);
    UnlistOwnBody(c);
}

// --- The step -------------------------------------------------------------------------------

void PhysicsSystem::PhysicsStep(World& /*world*/, float stepSeconds) {
    if (stepSeconds != m_Bodies.Settings().stepLength) m_Bodies.SetStepLength(stepSeconds);
    Flush();
    PushTransforms();
    m_Bodies.Step();
    WriteBack();
    Deliver();
}

void PhysicsSystem::RefreshFlags() {
    // Layers and trigger switches set since the last step count for queries at once. The moves
    // stay listed for the step.
    for (Rigidbody* rb : m_Rigidbodies)
        SyncLayer(rb->m_Link.body, rb->m_Link.layer, rb->GetGameObject());
    RefreshTriggers(false);
    CollectChanged(m_Changed);
    for (Collider* c : m_Changed)
        SyncLayer(c->m_Link.body, c->m_Link.layer, c->GetGameObject());
}

void PhysicsSystem::RefreshTriggers(bool inStep) {
    // The trigger switch is a plain field the game writes at any time, so it is the one thing
    // checked on every collider; the check reads the collider alone.
    for (Collider* c : m_OwnBodies) {
        auto& link = c->m_Link;
        if (c->m_IsTrigger != link.trigger) {
            link.trigger = c->m_IsTrigger;
            m_Bodies.SetTrigger(link.body, link.trigger);
            // A trigger beside its own object's Rigidbody that turns solid joins the body.
            if (const Rigidbody* owner = link.bodies.Owner();
                owner && &owner->GetGameObject() == &c->GetGameObject()) {
                if (inStep) {
                    m_Resync.push_back(&c->GetGameObject());
                } else {
                    SyncLater(c->GetGameObject());
                }
            }
        }
    }
}

void PhysicsSystem::SyncLayer(physics::BodyHandle body, int& layer, const GameObject& object) {
    if (object.Layer() == layer) return;
    layer = object.Layer();
    m_Bodies.SetLayer(body, static_cast<std::uint32_t>(layer));
}

void PhysicsSystem::PushTransforms() {
    if (m_OrderDirty) SortRigidbodies();
    m_Resync.clear();
    for (Rigidbody* rb : m_Rigidbodies)
        PushRigidbody(*rb);
    RefreshTriggers(true);
    // Everything else about a collider with a body of its own changes only with its transform or
    // its object's layer, and the scene lists those for us: a level's hundreds of still colliders
    // are not visited. Their shape fields are read again only when they move (or are switched off
    // and on).
    CollectChanged(m_Changed);
    m_Changes.Clear();
    for (Collider* c : m_Changed)
        PushOwnBody(*c);
    for (std::size_t i = 0; i < m_Resync.size(); ++i)
        Sync(*m_Resync[i]);
    m_Resync.clear();
}

void PhysicsSystem::SortRigidbodies() {
    // Parents before children, so a body's pose is written after its parent's has moved it.
    std::sort(m_Rigidbodies.begin(), m_Rigidbodies.end(),
              [](const Rigidbody* x, const Rigidbody* y) {
                  return x->m_Link.depth != y->m_Link.depth ? x->m_Link.depth < y->m_Link.depth
                                                            : x->m_Link.id < y->m_Link.id;
              });
    for (std::size_t i = 0; i < m_Rigidbodies.size(); ++i)
        m_Rigidbodies[i]->m_Link.listIndex = i;
    m_OrderDirty = false;
}

void PhysicsSystem::PushRigidbody(Rigidbody& rb) {
    auto& link = rb.m_Link;
    GameObject& object = rb.GetGameObject();
    const Transform& t = object.GetTransform();
    if (!link.applied.Matches(rb)) ApplyRigidbodyFields(rb);
    SyncLayer(link.body, link.layer, object);
    for (const Collider* c : link.bodies.Shapes()) {
        if (c->m_IsTrigger != c->m_Link.trigger ||
            !SameShape(c->m_Link.shape, c->Shape(link.scale))) {
            m_Resync.push_back(&object);
            break;
        }
    }
    if (t.PoseVersion() == link.poseVersion) return;
    link.poseVersion = t.PoseVersion();
    if (t.Parent() != link.parent || AbsScale(t) != link.scale) {
        link.parent = t.Parent();
        link.depth = DepthOf(t);
        m_OrderDirty = true;
        m_Resync.push_back(&object);
    }
    if (link.moved) return;  // the game's own move wins over the transform
    if (link.applied.kinematic) {
        m_Bodies.SetKinematicTarget(link.body, t.Position(), t.Rotation());
    } else {
        m_Bodies.SetPosition(link.body, t.Position());
        m_Bodies.SetRotation(link.body, t.Rotation());
    }
}

void PhysicsSystem::PushOwnBody(Collider& c) {
    auto& link = c.m_Link;
    GameObject& object = c.GetGameObject();
    const Transform& t = object.GetTransform();
    SyncLayer(link.body, link.layer, object);
    if (t.PoseVersion() == link.poseVersion) return;
    link.poseVersion = t.PoseVersion();
    if (!SameShape(link.shape, c.Shape(link.scale))) m_Resync.push_back(&object);
    if (t.Parent() || link.bodies.Owner()) {
        // A re-parent shows only as a changed pose; see whether it changed whom we follow.
        Rigidbody* owner = nullptr;
        const std::uint32_t group = GroupOf(object, false, &owner);
        if (owner != link.bodies.Owner() || group != link.group) m_Resync.push_back(&object);
    }
    if (AbsScale(t) != link.scale) m_Resync.push_back(&object);
    m_Bodies.SetKinematicTarget(link.body, t.Position(), t.Rotation());
}

void PhysicsSystem::WriteBack() {
    if (m_OrderDirty) SortRigidbodies();
    for (Rigidbody* rb : m_Rigidbodies) {
        auto& link = rb->m_Link;
        if (!link.applied.kinematic || link.moved) {
            Transform& t = rb->GetTransform();
            // A Rigidbody without a body reads as at the origin, unturned, as it always has.
            glm::vec3 position(0.0f);
            glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
            m_Bodies.ReadPose(link.body, position, rotation);
            // Written again when the body moved, or when its transform's world pose changed
            // since the last write (the game's move, pushed into the body before the step, or a
            // parent body's write just now).
            if (position != link.writtenPosition || rotation != link.writtenRotation ||
                t.PoseVersion() != link.poseVersion) {
                t.SetPositionAndRotation(position, rotation);
                link.writtenPosition = position;
                link.writtenRotation = rotation;
            }
        }
        link.moved = false;
        // Parents come before children, so every write that could move this pose is done.
        link.poseVersion = rb->GetTransform().PoseVersion();
    }
}

// --- Contacts -------------------------------------------------------------------------------

Collider* PhysicsSystem::PickShape(const Rigidbody& rb, glm::vec3 worldPoint) const {
    const auto& shapes = rb.m_Link.bodies.Shapes();
    if (shapes.size() <= 1) return shapes.empty() ? nullptr : shapes.front();
    const glm::vec3 origin = m_Bodies.Position(rb.m_Link.body);
    const glm::vec3 local = glm::inverse(m_Bodies.Rotation(rb.m_Link.body)) * (worldPoint - origin);
    Collider* best = shapes.front();
    float bestDistance = INFINITY;
    for (Collider* c : shapes) {
        const glm::vec3 d = physics::ClosestPointOnShape(c->m_Link.shape, local) - local;
        const float distance = glm::dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

PhysicsSystem::Side PhysicsSystem::Resolve(std::uint64_t userId,
                                           const physics::ContactEvent& event) const {
    Side side;
    if (Rigidbody* rb = RigidbodyOf(userId)) {
        const auto points = m_Bodies.Points(event);
        const glm::vec3 at =
            points.empty() ? m_Bodies.Position(rb->m_Link.body) : points[0].position;
        side.collider = PickShape(*rb, at);
        side.colliderObject = &rb->GetGameObject();
    } else if (Collider* c = ColliderOf(userId)) {
        side.collider = c;
        side.colliderObject = &c->GetGameObject();
        if (Rigidbody* owner = c->m_Link.bodies.Owner())
            side.rigidbodyObject = &owner->GetGameObject();
    }
    return side;
}

void PhysicsSystem::DeliverTo(const Side& receiver, const Side& other,
                              const physics::ContactEvent& event, const Collision* collision,
                              const Side* told) {
    const auto reach = [&](GameObject& object) {
        // A runner adopting a collider that touched it hears the ending once, not once a side.
        if (told && (&object == told->colliderObject || &object == told->rigidbodyObject)) return;
        // Index loop: a handler may add components; destruction waits for the end of the frame.
        for (std::size_t i = 0; i < object.Components().size(); ++i) {
            Component& c = *object.Components()[i];
            if (!c.IsActiveAndEnabled()) continue;
            switch (event.kind) {
                case physics::ContactKind::CollisionBegin:
                    c.OnCollisionEnter(*collision);
                    break;
                case physics::ContactKind::CollisionEnd:
                    c.OnCollisionExit(*collision);
                    break;
                case physics::ContactKind::TriggerEnter:
                    c.OnTriggerEnter(*other.collider);
                    break;
                case physics::ContactKind::TriggerExit:
                    c.OnTriggerExit(*other.collider);
                    break;
            }
        }
    };
    reach(*receiver.colliderObject);
    if (receiver.rigidbodyObject && receiver.rigidbodyObject != receiver.colliderObject) {
        reach(*receiver.rigidbodyObject);
    }
}

void PhysicsSystem::Deliver() {
    const std::vector<physics::ContactEvent>& events = m_Bodies.Events();
    if (events.empty()) return;
    // Every side is named before any handler runs: handlers may rebuild the bodies involved.
    m_Resolved.clear();
    for (const physics::ContactEvent& e : events)
        m_Resolved.push_back({Resolve(e.userIdA, e), Resolve(e.userIdB, e)});

    for (std::size_t i = 0; i < events.size(); ++i) {
        const physics::ContactEvent& e = events[i];
        const Resolved& r = m_Resolved[i];
        if (!r.a.collider || !r.b.collider) continue;
        const bool collision = e.kind == physics::ContactKind::CollisionBegin ||
                               e.kind == physics::ContactKind::CollisionEnd;
        if (!collision) {
            DeliverTo(r.a, r.b, e, nullptr, nullptr);
            DeliverTo(r.b, r.a, e, nullptr, &r.a);
            continue;
        }
        // Each side sees the normal facing itself and the other side's velocity relative to it.
        for (int side = 0; side < 2; ++side) {
            const Side& self = side == 0 ? r.a : r.b;
            const Side& other = side == 0 ? r.b : r.a;
            const float sign = side == 0 ? 1.0f : -1.0f;
            m_Points.clear();
            for (const physics::ContactPoint& p : m_Bodies.Points(e))
                m_Points.push_back({p.position, p.normal * sign, p.separation});
            Collision seen;
            seen.gameObject = other.colliderObject;
            seen.collider = other.collider;
            seen.relativeVelocity = e.relativeVelocity * -sign;
            seen.contacts = std::span<const ContactPoint>(m_Points.data(), m_Points.size());
            DeliverTo(self, other, e, &seen, side == 0 ? nullptr : &r.a);
        }
    }
}

// --- Queries --------------------------------------------------------------------------------

std::vector<Collider*> PhysicsSystem::OverlapSphere(glm::vec3 center, float radius,
                                                    LayerMask layers,
                                                    physics::TriggerQuery triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, layers, triggers, out);
    return out;
}

void PhysicsSystem::OverlapSphere(glm::vec3 center, float radius, LayerMask layers,
                                  physics::TriggerQuery triggers, std::vector<Collider*>& out) {
    out.clear();
    Flush();
    RefreshFlags();
    m_Bodies.OverlapSphere(center, radius, layers.bits, triggers, m_Ids);
    for (std::uint64_t id : m_Ids) {
        if (Collider* c = ColliderOf(id)) {
            out.push_back(c);
            continue;
        }
        const Rigidbody& rb = *RigidbodyOf(id);
        const auto& shapes = rb.m_Link.bodies.Shapes();
        if (shapes.size() == 1) {
            out.push_back(shapes.front());
            continue;
        }
        // The world answers per body; a compound body answers for each of its colliders.
        const glm::vec3 origin = m_Bodies.Position(rb.m_Link.body);
        const glm::vec3 local = glm::inverse(m_Bodies.Rotation(rb.m_Link.body)) * (center - origin);
        for (Collider* c : shapes) {
            const glm::vec3 d = physics::ClosestPointOnShape(c->m_Link.shape, local) - local;
            if (glm::dot(d, d) <= radius * radius) out.push_back(c);
        }
    }
}

std::optional<RaycastHit> PhysicsSystem::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, LayerMask layers,
                                                 physics::TriggerQuery triggers) {
    Flush();
    RefreshFlags();
    const auto hit = m_Bodies.Raycast(origin, direction, maxDistance, layers.bits, triggers);
    if (!hit) return std::nullopt;
    RaycastHit out;
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    if (Rigidbody* rb = RigidbodyOf(hit->userId)) {
        out.rigidbody = rb;
        out.collider = PickShape(*rb, hit->point);
    } else {
        out.collider = ColliderOf(hit->userId);
        out.rigidbody = out.collider->m_Link.bodies.Owner();
    }
    return out;
}

}  // namespace engine
