/*
 * Keeps rigid bodies in a Bullet world behind handles made of a slot index and a generation, so a
 * handle to a destroyed body resolves to nothing. Setters store a value in the slot's Body and
 * pass it on to its btRigidBody, going through a remove and re-add where Bullet must file the body
 * anew. Enabled bodies wait in a queue that the next flush inserts in a balanced order, so code
 * that touches Bullet's bounds has to check both inWorld and queued. Forces and move targets
 * likewise gather on the Body until BeforeStep hands them over; Step then runs one solver step and
 * the contact passes that read its result.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/invariant.h"
#include "engine/log/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_internals.h"

namespace engine::physics {

// Bullet's pair cache asks this before it stores a newly overlapping pair. A stored pair is not
// asked about again, which is why a change of group has to take the body out and add it back.
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    // An installed callback replaces Bullet's own group and mask test, so that test is repeated
    // here before WantsPair decides. For bodies in a Bullet collision world the proxy's client
    // object is the collision object itself, which makes the casts valid.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
            return false;
        }
        return WantsPair(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                         *static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

namespace {

// Floor for the reserved lists and Bullet's pools: a bodyCapacity of 0 still gives room for 16
// manifolds and 32 collision algorithms.
constexpr std::uint32_t kMinCapacity = 16;
// Pi / 180. Callers give and read angular velocity in degrees per second, Bullet works in radians.
constexpr float kDegToRad = 0.017453292519943295f;

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// NaN and infinity fail as well as zero and negative numbers, so a plain v > 0 test would not do:
// infinity would pass it.
bool Positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// Checks a description; on failure logs the field and returns false.
bool Validate(const BodyDesc& desc) {
    const char* where = "PhysicsWorld.CreateBody";
    if (desc.shapes.empty()) {
        Log::Error("{}: shapes is empty; a body needs at least one shape", where);
        return false;
    }
    // Other types may come with any mass here, because Bullet gets 0 for them; CreateBody raises
    // the stored value to a small positive one.
    if (desc.type == BodyType::Dynamic && !Positive(desc.mass)) {
        Log::Error("{}: mass must be > 0 for a dynamic body (got {})", where, desc.mass);
        return false;
    }
    if (desc.layer > 31) {
        Log::Error("{}: layer must be 0..31 (got {})", where, desc.layer);
        return false;
    }
    if (!Finite(desc.position)) {
        Log::Error("{}: position is not finite", where);
        return false;
    }
    // The length need not be 1, since CreateBody normalizes: (2, 0, 0, 0) passes and becomes the
    // identity. A length near zero has no direction to normalize to.
    const float q = glm::length(desc.rotation);
    if (!std::isfinite(q) || q < 1e-6f) {
        Log::Error("{}: rotation is not a usable quaternion", where);
        return false;
    }
    for (std::size_t i = 0; i < desc.shapes.size(); ++i) {
        const ShapeDesc& s = desc.shapes[i];
        if (!Finite(s.localPosition)) {
            Log::Error("{}: shapes[{}].localPosition is not finite", where, i);
            return false;
        }
        switch (s.kind) {
            case ShapeKind::Box:
                if (!Positive(s.halfExtents.x) || !Positive(s.halfExtents.y) ||
                    !Positive(s.halfExtents.z)) {
                    Log::Error("{}: shapes[{}].halfExtents must all be > 0", where, i);
                    return false;
                }
                break;
            // A capsule needs a good height and then falls through to the radius check it shares
            // with the sphere. A height below twice the radius is accepted; MakeShape turns it
            // into a ball.
            case ShapeKind::Capsule:
                if (!Positive(s.height)) {
                    Log::Error("{}: shapes[{}].height must be > 0 (got {})", where, i, s.height);
                    return false;
                }
                [[fallthrough]];
            case ShapeKind::Sphere:
                if (!Positive(s.radius)) {
                    Log::Error("{}: shapes[{}].radius must be > 0 (got {})", where, i, s.radius);
                    return false;
                }
                break;
        }
    }
    // There is no upper limit here: damping above 1 passes and is cut to 1 when the body is built.
    for (float v : {desc.friction, desc.restitution, desc.linearDamping, desc.angularDamping}) {
        if (!std::isfinite(v) || v < 0.0f) {
            Log::Error("{}: friction, restitution and damping must be finite and >= 0", where);
            return false;
        }
    }
    return true;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s) {
    switch (s.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        // With radius 0.5 and height 2 the cap centres lie 2 - 2 * 0.5 = 1 apart. With height 0.8
        // the difference is negative, so it is held at 0 and the capsule is a sphere of its
        // radius.
        case ShapeKind::Capsule:
            // Bullet measures the capsule between its cap centres; ours tip to tip.
            return std::make_unique<btCapsuleShape>(s.radius,
                                                    std::max(0.0f, s.height - 2.0f * s.radius));
    }
    return nullptr;
}

// Half the thickness of the thinnest direction: a box with half extents (1, 0.2, 3) gives 0.2. For
// a capsule the radius is enough, because MakeShape does not let half its length fall below it.
// ApplyCollisionMode derives the sweep sizes from this.
float MinExtent(const ShapeDesc& s) {
    if (s.kind == ShapeKind::Box) {
        return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
    }
    return s.radius;
}

// The comparison is exact. A quaternion of (-1, 0, 0, 0) is the same rotation but does not count,
// and such a shape merely takes the compound route. CreateBody and SetShapes must use the same
// test, or SetShapes would misjudge how the root was built.
bool IsIdentity(const ShapeDesc& s) {
    return s.localPosition == glm::vec3(0.0f) && s.localRotation == glm::quat(1, 0, 0, 0);
}

// The per-shape checks of Validate without the log lines, for SetShapes, which reports refusal
// through its return value.
bool Usable(const ShapeDesc& s) {
    if (!Finite(s.localPosition)) return false;
    switch (s.kind) {
        case ShapeKind::Box:
            return Positive(s.halfExtents.x) && Positive(s.halfExtents.y) &&
                   Positive(s.halfExtents.z);
        case ShapeKind::Capsule:
            return Positive(s.height) && Positive(s.radius);
        case ShapeKind::Sphere:
            return Positive(s.radius);
    }
    return false;
}

// Makes `shape` over again in its own storage, as MakeShape would have made it for `s`: Bullet's
// primitive shapes own no memory, so a new size costs no allocation and leaves no trace of the
// old one.
void Remake(btCollisionShape& shape, const ShapeDesc& s) {
    // The casts hold only while `shape` was made for the same kind as `s`; SetShapes compares the
    // kinds first. The object keeps its address, so the pointers that the rigid body and a
    // compound hold to it stay valid.
    switch (s.kind) {
        case ShapeKind::Box: {
            auto& box = static_cast<btBoxShape&>(shape);
            box.~btBoxShape();
            new (&box) btBoxShape(ToBt(s.halfExtents));
            break;
        }
        case ShapeKind::Sphere: {
            auto& sphere = static_cast<btSphereShape&>(shape);
            sphere.~btSphereShape();
            new (&sphere) btSphereShape(s.radius);
            break;
        }
        case ShapeKind::Capsule: {
            auto& capsule = static_cast<btCapsuleShape&>(shape);
            capsule.~btCapsuleShape();
            new (&capsule) btCapsuleShape(s.radius, std::max(0.0f, s.height - 2.0f * s.radius));
            break;
        }
    }
}

}  // namespace

// Unusable settings are logged and replaced rather than refused, so the world can step from the
// start. The Bullet parts are then made in the order in which they take pointers to one another.
PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : m_Settings(settings) {
    if (!Positive(m_Settings.stepLength)) {
        Log::Error("PhysicsWorld: stepLength must be > 0 seconds (got {}); using 0.02",
                   m_Settings.stepLength);
        m_Settings.stepLength = 0.02f;
    }
    if (!Finite(m_Settings.gravity)) {
        Log::Error("PhysicsWorld: gravity is not finite; using (0, -9.81, 0)");
        m_Settings.gravity = glm::vec3(0.0f, -9.81f, 0.0f);
    }
    const std::uint32_t capacity = std::max(m_Settings.bodyCapacity, kMinCapacity);

    // Bullet's default pools (4096 of each) take longer to lay out than a whole level takes to
    // build; a level's moving bodies touch only a few others each.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = static_cast<int>(capacity);
    info.m_defaultMaxCollisionAlgorithmPoolSize = static_cast<int>(capacity * 2);
    m_Configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
    m_Dispatcher = std::make_unique<btCollisionDispatcher>(m_Configuration.get());
    m_Broadphase = std::make_unique<btDbvtBroadphase>();
    m_Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m_World = std::make_unique<btDiscreteDynamicsWorld>(m_Dispatcher.get(), m_Broadphase.get(),
                                                        m_Solver.get(), m_Configuration.get());
    m_World->setGravity(ToBt(m_Settings.gravity));
    // Static bodies only change bounds when they are moved, and then we refresh them ourselves.
    m_World->setForceUpdateAllAabbs(false);
    // Bullet keeps a bare pointer to the filter, so m_Filter has to own it for as long as the
    // world lives. It is set before the first body goes in, because pairs are filtered as they
    // form.
    m_Filter = std::make_unique<PairFilter>();
    m_World->getPairCache()->setOverlapFilterCallback(m_Filter.get());

    m_Slots.reserve(capacity);
    m_FreeSlots.reserve(capacity);
    m_Pending.reserve(capacity);
    m_Queued.reserve(capacity);
    m_QueueOrder.reserve(capacity);
    // The balancing in FlushQueued starts from one range and adds two for each body, so n bodies
    // take 2n + 1 entries: 33 for 16.
    m_QueueRanges.reserve(capacity * 2 + 1);
    m_Moving.reserve(capacity);
    m_Found.reserve(capacity);
    m_Touching.reserve(capacity);
    m_NextTouching.reserve(capacity);
    m_Events.reserve(capacity);
    m_Points.reserve(capacity * 4);
    m_SweepHits.reserve(64);
}

void PhysicsWorld::SetStepLength(float seconds) {
    // A refused value leaves the old length in place. An accepted one counts from the next Step,
    // which reads the setting afresh.
    if (!Positive(seconds)) {
        Log::Warning("PhysicsWorld.SetStepLength: seconds must be > 0 (got {}); kept {}", seconds,
                     m_Settings.stepLength);
        return;
    }
    m_Settings.stepLength = seconds;
}

// Bodies come out of the world before either is destroyed, and the world goes before the solver,
// broadphase, dispatcher and configuration it points to. Queued bodies are skipped, as Bullet has
// not been given them yet.
PhysicsWorld::~PhysicsWorld() {
    for (std::uint32_t i = 0; i < m_Slots.size(); ++i) {
        if (m_Slots[i].body && m_Slots[i].body->inWorld && !m_Slots[i].body->queued) {
            m_World->removeRigidBody(m_Slots[i].body->rigid.get());
        }
    }
    m_World.reset();
    m_Slots.clear();
    m_Solver.reset();
    m_Broadphase.reset();
    m_Dispatcher.reset();
    m_Configuration.reset();
}

// Turns a handle into its Body, or null when the index is out of range or the generation is old.
// The Body sits behind a unique_ptr, so the pointer survives growth of m_Slots but not
// DestroyBody.
PhysicsWorld::Body* PhysicsWorld::Find(BodyHandle handle) {
    if (handle.index >= m_Slots.size()) return nullptr;
    Slot& slot = m_Slots[handle.index];
    // DestroyBody raises the slot's generation. If a body made at generation 4 is destroyed, the
    // next one in that slot has 5, and the old handle no longer matches.
    if (slot.generation != handle.generation) return nullptr;
    HOOP_INVARIANT(slot.body != nullptr, "a body's slot is empty while its generation lives");
    return slot.body.get();
}

const PhysicsWorld::Body* PhysicsWorld::Find(BodyHandle handle) const {
    return const_cast<PhysicsWorld*>(this)->Find(handle);
}

bool PhysicsWorld::IsValid(BodyHandle body) const {
    return Find(body) != nullptr;
}

// Returns a default handle and makes nothing when the description fails Validate. Otherwise the
// handle is good at once, even for a disabled body, while the insertion into Bullet waits for the
// next flush.
BodyHandle PhysicsWorld::CreateBody(const BodyDesc& desc) {
    if (!Validate(desc)) return {};

    auto body = std::make_unique<Body>();
    body->shapes.assign(desc.shapes.begin(), desc.shapes.end());
    body->type = desc.type;
    body->mode = desc.collisionMode;
    // A static or kinematic body described with mass 0 keeps 0.001, so that a later SetBodyType to
    // Dynamic has a positive mass to work with.
    body->mass = desc.type == BodyType::Dynamic ? desc.mass : std::max(desc.mass, 1e-3f);
    body->layer = desc.layer;
    body->userId = desc.userId;
    body->group = desc.group;
    body->enabled = desc.enabled;
    body->trigger = desc.isTrigger;
    body->useGravity = desc.useGravity;
    body->freeze = desc.freezeRotation;
    body->canSleep = desc.canSleep;
    body->minExtent = MinExtent(desc.shapes.front());
    for (const ShapeDesc& s : desc.shapes)
        body->minExtent = std::min(body->minExtent, MinExtent(s));

    // A lone centred shape goes to Bullet as it is: a compound costs an extra dispatch per pair.
    if (desc.shapes.size() == 1 && IsIdentity(desc.shapes.front())) {
        body->root = MakeShape(desc.shapes.front());
    } else {
        // More than 8 children get a bounds tree inside the compound; for fewer, testing them one
        // after another is cheap enough.
        auto compound = std::make_unique<btCompoundShape>(desc.shapes.size() > 8);
        for (const ShapeDesc& s : desc.shapes) {
            // Bullet's compound does not own its children, so body->children does. Their order is
            // that of desc.shapes, and SetShapes relies on child i being shape i.
            body->children.push_back(MakeShape(s));
            compound->addChildShape(
                btTransform(ToBt(glm::normalize(s.localRotation)), ToBt(s.localPosition)),
                body->children.back().get());
        }
        body->root = std::move(compound);
    }

    // Mass 0 is a placeholder until ApplyBodyType sets the real one with its inertia. There is no
    // motion state, so poses are read from the world transform directly.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->root.get());
    info.m_startWorldTransform =
        btTransform(ToBt(glm::normalize(desc.rotation)), ToBt(desc.position));
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = std::min(desc.linearDamping, 1.0f);
    info.m_angularDamping = std::min(desc.angularDamping, 1.0f);
    body->rigid = std::make_unique<btRigidBody>(info);

    std::uint32_t index;
    // A reused slot keeps the generation that DestroyBody raised, which is what tells the new
    // body's handle from the old ones.
    if (!m_FreeSlots.empty()) {
        index = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    // Leads from a Bullet object back to its slot. The second index mirrors body->group, and
    // SetGroup has to change both together.
    body->rigid->setUserIndex(static_cast<int>(index));
    body->rigid->setUserIndex2(static_cast<int>(desc.group));
    Slot& slot = m_Slots[index];
    slot.body = std::move(body);
    ++m_LiveBodies;

    ApplyBodyType(*slot.body);
    if (slot.body->enabled) AddToBullet(index);
    return BodyHandle{index, slot.generation};
}

// Resizes the shapes in place. The count, the kinds and the choice between lone shape and compound
// must stay as they were: a lone box given an offset of (0, 1, 0) would need a compound, so the
// answer is false. All checks run before the first write, so a refusal leaves the body as it was.
bool PhysicsWorld::SetShapes(BodyHandle handle, std::span<const ShapeDesc> shapes) {
    Body* body = Find(handle);
    // The count test also turns away an empty span, because a body has at least one shape; the
    // calls to front() below depend on that.
    if (!body || shapes.size() != body->shapes.size()) return false;
    const bool lone = body->children.empty();
    if (lone != (shapes.size() == 1 && IsIdentity(shapes.front()))) return false;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (shapes[i].kind != body->shapes[i].kind || !Usable(shapes[i])) return false;

    std::copy(shapes.begin(), shapes.end(), body->shapes.begin());
    if (lone) {
        Remake(*body->root, shapes.front());
    } else {
        auto& compound = static_cast<btCompoundShape&>(*body->root);
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const ShapeDesc& s = shapes[i];
            // The child is remade before its transform is updated, because a compound with a
            // bounds tree measures the child's shape during that update. Passing false there puts
            // off the overall bounds to the single recalculation after the loop.
            Remake(*body->children[i], s);
            compound.updateChildTransform(
                static_cast<int>(i),
                btTransform(ToBt(glm::normalize(s.localRotation)), ToBt(s.localPosition)), false);
        }
        compound.recalculateLocalAabb();
    }
    body->minExtent = MinExtent(shapes.front());
    for (const ShapeDesc& s : shapes)
        body->minExtent = std::min(body->minExtent, MinExtent(s));
    // Mass spread and sweep thresholds follow the size; Bullet files the new bounds at once, so
    // queries before the next step see the new size too.
    if (body->type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        body->root->calculateLocalInertia(body->mass, inertia);
        body->rigid->setMassProps(body->mass, inertia);
        body->rigid->updateInertiaTensor();
    }
    ApplyCollisionMode(*body);
    // A queued body has no broadphase entry to update yet; its bounds are worked out when it is
    // added.
    if (body->inWorld && !body->queued) m_World->updateSingleAabb(body->rigid.get());
    return true;
}

// A stale handle, or a second destroy, does nothing. The body leaves Bullet while it still exists,
// then the generation goes up, and only then is the index offered for reuse. An index left in
// m_Pending is dealt with by BeforeStep.
void PhysicsWorld::DestroyBody(BodyHandle handle) {
    if (!Find(handle)) return;
    RemoveFromBullet(handle.index);
    Slot& slot = m_Slots[handle.index];
    slot.body.reset();
    ++slot.generation;
    m_FreeSlots.push_back(handle.index);
    HOOP_INVARIANT(m_LiveBodies > 0, "more bodies destroyed than made");
    --m_LiveBodies;
}

// Marks the body as in the world but hands it to the queue, not to Bullet. Until FlushQueued runs,
// inWorld and queued are both true, and calls that need a broadphase entry must leave the body
// out.
void PhysicsWorld::AddToBullet(std::uint32_t index) {
    Body& body = *m_Slots[index].body;
    if (body.inWorld) return;
    body.inWorld = true;
    body.queued = true;
    m_Queued.push_back(index);
    m_MovingDirty = true;
}

void PhysicsWorld::FlushQueued() {
    if (m_Queued.empty()) return;
    // Bullet's tree grows one leaf at a time toward the nearest leaf, so a level's track tiles,
    // created in order along +z, would make it a list as long as the track and building the
    // level quadratic. Inserting the median first, then the medians of each half, keeps it
    // balanced.
    if (m_Queued.size() >= 16) {
        // Finds the axis along which the queued positions spread most. Tiles from z = 0 to 300
        // with x within 5 of the centre are sorted along z.
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        btVector3 high = -low;
        for (std::uint32_t index : m_Queued) {
            const btVector3& p = m_Slots[index].body->rigid->getWorldTransform().getOrigin();
            low.setMin(p);
            high.setMax(p);
        }
        const int axis = (high - low).maxAxis();
        std::sort(m_Queued.begin(), m_Queued.end(), [this, axis](std::uint32_t x, std::uint32_t y) {
            const float px = m_Slots[x].body->rigid->getWorldTransform().getOrigin()[axis];
            const float py = m_Slots[y].body->rigid->getWorldTransform().getOrigin()[axis];
            // Equal positions fall back to the slot index, since std::sort promises no order for
            // ties and the insertion order would otherwise not be fixed.
            return px != py ? px < py : x < y;
        });
        m_QueueOrder.clear();
        m_QueueRanges.clear();
        m_QueueRanges.emplace_back(0u, static_cast<std::uint32_t>(m_Queued.size()));
        // The list of ranges serves as its own work queue and grows while it is walked, giving the
        // medians level by level. Seven sorted entries would go in as 3, 1, 5, 0, 2, 4, 6. Empty
        // ranges add nothing, which ends the loop.
        for (std::size_t head = 0; head < m_QueueRanges.size(); ++head) {
            // The pair is copied, not referenced, because the emplace_back calls below may move
            // the vector's storage.
            const auto [from, to] = m_QueueRanges[head];
            if (from >= to) continue;
            const std::uint32_t mid = from + (to - from) / 2;
            m_QueueOrder.push_back(m_Queued[mid]);
            m_QueueRanges.emplace_back(from, mid);
            m_QueueRanges.emplace_back(mid + 1, to);
        }
        // Swapping lets both vectors keep their storage for the next flush.
        m_Queued.swap(m_QueueOrder);
    }
    for (std::uint32_t index : m_Queued) {
        Body& body = *m_Slots[index].body;
        // Lift a former DISABLE_DEACTIVATION so Bullet can file a static body as sleeping.
        if (body.type == BodyType::Static) body.rigid->forceActivationState(ACTIVE_TAG);
        // All bodies get the same group and mask, which accept each other. Without these arguments
        // Bullet would choose its own by kind and keep static bodies from pairing with one
        // another; here that decision is left to WantsPair.
        m_World->addRigidBody(body.rigid.get(), btBroadphaseProxy::DefaultFilter,
                              btBroadphaseProxy::AllFilter);
        // Static bodies are left out because ApplySleep would put them in DISABLE_DEACTIVATION and
        // undo the sleeping state Bullet has just given them.
        if (body.type != BodyType::Static) ApplySleep(body);
        body.queued = false;
    }
    m_Queued.clear();
}

// Undoes AddToBullet at whichever stage it has reached: a queued body is struck from the queue, an
// inserted one is removed from Bullet. Pair records are left alone here, which Reinsert needs;
// RemoveFromBullet drops them itself.
void PhysicsWorld::TakeOutOfBullet(Body& body, std::uint32_t index) {
    if (!body.inWorld) return;
    if (body.queued) {
        m_Queued.erase(std::find(m_Queued.begin(), m_Queued.end(), index));
        body.queued = false;
    } else {
        m_World->removeRigidBody(body.rigid.get());
    }
    body.inWorld = false;
    m_MovingDirty = true;
}

// The way out for disabling and destroying, where the body's contacts must not carry on. Reinsert
// calls TakeOutOfBullet directly instead, to keep them.
void PhysicsWorld::RemoveFromBullet(std::uint32_t index) {
    Body& body = *m_Slots[index].body;
    if (!body.inWorld) return;
    TakeOutOfBullet(body, index);
    ForgetPairs(index);
}

void PhysicsWorld::Reinsert(std::uint32_t index) {
    // Bullet files bodies by kind when they are added and filters pairs when they form, so a
    // change of kind must go through a remove and add. Touching pairs are kept: the contact
    // continues if the pair still touches after the change.
    Body& body = *m_Slots[index].body;
    // The body leaves Bullet before its flags change and comes back through the queue, so it is
    // absent until the next flush. For a disabled body the first call does nothing and just the
    // new flags are applied.
    TakeOutOfBullet(body, index);
    ApplyBodyType(body);
    if (body.enabled) AddToBullet(index);
}

void PhysicsWorld::ApplyBodyType(Body& body) {
    btRigidBody& rigid = *body.rigid;
    // The flags are read before setMassProps changes any, and the three kinds managed here are
    // cleared so that nothing of the former type or trigger state remains.
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        body.root->calculateLocalInertia(body.mass, inertia);
        rigid.setMassProps(body.mass, inertia);
    } else {
        // Bullet treats zero mass as immovable. The real value stays in body.mass and returns if
        // the body becomes dynamic.
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        body.stepStartVelocity.setZero();
        flags |= body.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                               : btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    // A trigger still forms pairs and contacts, but the solver does not push anything apart for
    // it.
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Must follow setMassProps, which marks a body of zero mass as static on its own; a kinematic
    // body would otherwise end up with both flags.
    rigid.setCollisionFlags(flags);
    // A factor of 0 cancels torque about that axis. It does not stop a spin already there, so
    // SetFreezeRotation clears that separately.
    rigid.setAngularFactor(btVector3(body.freeze.x ? 0.0f : 1.0f, body.freeze.y ? 0.0f : 1.0f,
                                     body.freeze.z ? 0.0f : 1.0f));
    rigid.updateInertiaTensor();
    ApplyGravity(body);
    ApplyCollisionMode(body);
}

void PhysicsWorld::ApplySleep(Body& body) {
    btRigidBody& rigid = *body.rigid;
    if (body.canSleep && body.type == BodyType::Dynamic) {
        // Bullet's own thresholds (0.8 units/s) would stop a piece still sliding across the track.
        rigid.setSleepingThresholds(0.2f, 0.3f);
        // The forced call is needed because the ordinary setter leaves DISABLE_DEACTIVATION in
        // place. Resetting the timer makes the body stay slow for Bullet's whole waiting time
        // before it sleeps.
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
    } else {
        // The game throws its bodies again and again; a sleeping one would miss the next throw.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsWorld::Wake(Body& body) {
    // A body that may not sleep has nothing to be woken from. Setters that place, throw or push a
    // body call this first, as Bullet does not move a sleeping one.
    if (body.canSleep && body.inWorld) body.rigid->activate(true);
}

void PhysicsWorld::SetCanSleep(BodyHandle handle, bool canSleep) {
    Body* body = Find(handle);
    if (!body || body->canSleep == canSleep) return;
    body->canSleep = canSleep;
    // A queued body needs no call here, because FlushQueued applies the sleep state when it
    // inserts the body.
    if (body->inWorld && !body->queued && body->type != BodyType::Static) ApplySleep(*body);
}

bool PhysicsWorld::IsSleeping(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body && body->inWorld && body->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::ApplyGravity(Body& body) {
    btRigidBody& rigid = *body.rigid;
    if (body.type == BodyType::Dynamic && body.useGravity) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(ToBt(m_Settings.gravity));
    } else {
        // The flag keeps Bullet from putting the world's gravity back when the body is added
        // again; zeroing the vector alone would last until then.
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::ApplyCollisionMode(Body& body) {
    // Bullet's own sweep keeps a fast solid body from tunnelling through solids; it ignores
    // triggers, which SweepContinuousBodies covers.
    const bool bulletCcd =
        body.mode == CollisionMode::Continuous && body.type == BodyType::Dynamic && !body.trigger;
    // Bullet sweeps a body when one step moves it farther than the threshold, and 0 turns the
    // sweep off. A minExtent of 0.5 gives a threshold of 0.25 and a swept sphere of radius 0.4,
    // which stays inside the shape.
    body.rigid->setCcdMotionThreshold(bulletCcd ? body.minExtent * 0.5f : 0.0f);
    body.rigid->setCcdSweptSphereRadius(bulletCcd ? body.minExtent * 0.8f : 0.0f);
}

std::uint64_t PhysicsWorld::UserId(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? body->userId : 0;
}

void PhysicsWorld::SetUserId(BodyHandle handle, std::uint64_t userId) {
    if (Body* body = Find(handle)) body->userId = userId;
}

void PhysicsWorld::SetEnabled(BodyHandle handle, bool enabled) {
    Body* body = Find(handle);
    // Asking for the present state changes nothing, so contacts are not dropped and begun again by
    // repeated calls.
    if (!body || body->enabled == enabled) return;
    body->enabled = enabled;
    if (enabled) {
        AddToBullet(handle.index);
    } else {
        RemoveFromBullet(handle.index);
    }
}

bool PhysicsWorld::IsEnabled(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body && body->enabled;
}

void PhysicsWorld::SetLayer(BodyHandle handle, std::uint32_t layer) {
    Body* body = Find(handle);
    if (!body) return;
    if (layer > 31) {
        Log::Warning("PhysicsWorld.SetLayer: layer must be 0..31 (got {}); kept {}", layer,
                     body->layer);
        return;
    }
    // Only the stored number changes. Unlike SetGroup there is no re-add, so pairs Bullet already
    // holds are left as they are.
    body->layer = layer;
}

std::uint32_t PhysicsWorld::Layer(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? body->layer : 0;
}

void PhysicsWorld::SetGroup(BodyHandle handle, std::uint32_t group) {
    Body* body = Find(handle);
    if (!body || body->group == group) return;
    body->group = group;
    body->rigid->setUserIndex2(static_cast<int>(group));
    // Bullet filters a pair only when it forms; going out and back in drops the pairs the new
    // group forbids.
    Reinsert(handle.index);
}

std::uint32_t PhysicsWorld::Group(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? body->group : 0;
}

void PhysicsWorld::SetTrigger(BodyHandle handle, bool isTrigger) {
    Body* body = Find(handle);
    if (!body || body->trigger == isTrigger) return;
    body->trigger = isTrigger;
    // Besides the response flag this renews the sweep settings, since a trigger gets no Bullet
    // sweep.
    Reinsert(handle.index);
}

bool PhysicsWorld::IsTrigger(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body && body->trigger;
}

void PhysicsWorld::SetBodyType(BodyHandle handle, BodyType type) {
    Body* body = Find(handle);
    if (!body || body->type == type) return;
    // Read before the type is overwritten; the clean-up after Reinsert depends on what the body
    // used to be.
    const bool wasKinematic = body->type == BodyType::Kinematic;
    body->type = type;
    Reinsert(handle.index);
    if (wasKinematic) {
        // Bullet keeps a kinematic body's velocity from its last move; let go, it would fly on
        // at its carrier's speed instead of starting from rest.
        btRigidBody& rigid = *body->rigid;
        // Reinsert clears velocities for static and kinematic bodies alone, so one turning from
        // kinematic to dynamic has to be stopped here.
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
        body->stepStartVelocity.setZero();
    }
}

BodyType PhysicsWorld::GetBodyType(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? body->type : BodyType::Static;
}

void PhysicsWorld::SetUseGravity(BodyHandle handle, bool useGravity) {
    Body* body = Find(handle);
    if (!body) return;
    // Kept for every type, though ApplyGravity acts on it for dynamic bodies alone; a kinematic
    // body gets its gravity when it turns dynamic.
    body->useGravity = useGravity;
    ApplyGravity(*body);
}

bool PhysicsWorld::UsesGravity(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body && body->useGravity;
}

void PhysicsWorld::SetCollisionMode(BodyHandle handle, CollisionMode mode) {
    Body* body = Find(handle);
    if (!body) return;
    body->mode = mode;
    ApplyCollisionMode(*body);
}

CollisionMode PhysicsWorld::GetCollisionMode(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? body->mode : CollisionMode::Discrete;
}

void PhysicsWorld::SetFreezeRotation(BodyHandle handle, glm::bvec3 freeze) {
    Body* body = Find(handle);
    if (!body) return;
    body->freeze = freeze;
    btVector3 w = body->rigid->getAngularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
        if (freeze[axis]) w[axis] = 0.0f;
    }
    body->rigid->setAngularVelocity(w);
    ApplyBodyType(*body);
}

void PhysicsWorld::SetDamping(BodyHandle handle, float linear, float angular) {
    Body* body = Find(handle);
    if (!body) return;
    const auto clamp01 = [](float v) {
        // NaN and infinity become 0, other values are held to 0..1: 1.7 becomes 1.
        return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    };
    body->rigid->setDamping(clamp01(linear), clamp01(angular));
}

void PhysicsWorld::SetMass(BodyHandle handle, float mass) {
    Body* body = Find(handle);
    if (!body) return;
    if (!Positive(mass)) {
        Log::Warning("PhysicsWorld.SetMass: mass must be > 0 (got {}); kept {}", mass, body->mass);
        return;
    }
    // A static or kinematic body just remembers the mass. For a dynamic one ApplyBodyType works
    // out the inertia again, which scales with it.
    body->mass = mass;
    if (body->type == BodyType::Dynamic) ApplyBodyType(*body);
}

float PhysicsWorld::Mass(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? body->mass : 0.0f;
}

glm::vec3 PhysicsWorld::Position(BodyHandle handle) const {
    const Body* body = Find(handle);
    // A target given to MovePosition does not show here until the next step has applied it.
    return body ? ToGlm(body->rigid->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::Rotation(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? ToGlm(body->rigid->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

bool PhysicsWorld::ReadPose(BodyHandle handle, glm::vec3& position, glm::quat& rotation) const {
    const Body* body = Find(handle);
    // On a dead handle both outputs keep what the caller had in them.
    if (!body) return false;
    const btTransform& t = body->rigid->getWorldTransform();
    position = ToGlm(t.getOrigin());
    rotation = ToGlm(t.getRotation());
    return true;
}

// Places the body at once and leaves its velocity alone, whereas MovePosition waits for the next
// step and gives a kinematic body the speed of the move.
void PhysicsWorld::SetPosition(BodyHandle handle, glm::vec3 position) {
    Body* body = Find(handle);
    if (!body || !Finite(position)) return;
    Wake(*body);
    btTransform t = body->rigid->getWorldTransform();
    t.setOrigin(ToBt(position));
    body->rigid->setWorldTransform(t);
    // Moving the interpolation pose too keeps a kinematic body from reading the jump as speed.
    body->rigid->setInterpolationWorldTransform(t);
    // Bullet's refresh of all bounds is switched off, so without this a query before the next step
    // could still find the body at its old place.
    if (body->inWorld && !body->queued) m_World->updateSingleAabb(body->rigid.get());
}

void PhysicsWorld::SetRotation(BodyHandle handle, glm::quat rotation) {
    Body* body = Find(handle);
    if (!body || glm::length(rotation) < 1e-6f) return;
    Wake(*body);
    btTransform t = body->rigid->getWorldTransform();
    t.setRotation(ToBt(glm::normalize(rotation)));
    body->rigid->setWorldTransform(t);
    body->rigid->setInterpolationWorldTransform(t);
    if (body->inWorld && !body->queued) m_World->updateSingleAabb(body->rigid.get());
}

glm::vec3 PhysicsWorld::Velocity(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? ToGlm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyHandle handle, glm::vec3 velocity) {
    Body* body = Find(handle);
    if (!body || body->type != BodyType::Dynamic || !Finite(velocity)) return;
    Wake(*body);
    body->rigid->setLinearVelocity(ToBt(velocity));
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyHandle handle) const {
    const Body* body = Find(handle);
    // Bullet's radians per second become degrees: about 6.283, one turn a second, reads as 360.
    return body ? ToGlm(body->rigid->getAngularVelocity()) / kDegToRad : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyHandle handle, glm::vec3 degreesPerSecond) {
    Body* body = Find(handle);
    if (!body || body->type != BodyType::Dynamic || !Finite(degreesPerSecond)) return;
    Wake(*body);
    // The angular factor is 0 on frozen axes, so a requested spin about one of them is dropped.
    // 180 degrees per second about a free axis is stored as about 3.14.
    body->rigid->setAngularVelocity(ToBt(degreesPerSecond * kDegToRad) *
                                    body->rigid->getAngularFactor());
}

void PhysicsWorld::MarkPending(std::uint32_t index, Body& body) {
    // The flag keeps a body to one entry in m_Pending however many forces and targets it is given
    // before the step.
    if (body.pending) return;
    body.pending = true;
    m_Pending.push_back(index);
}

void PhysicsWorld::AddForce(BodyHandle handle, glm::vec3 force) {
    Body* body = Find(handle);
    if (!body || body->type != BodyType::Dynamic || !Finite(force)) return;
    Wake(*body);
    // Forces add up until the next step: two calls with (0, 10, 0) act as one of (0, 20, 0).
    // BeforeStep clears the sum, so a lasting push must be given again for every step.
    body->force += force;
    MarkPending(handle.index, *body);
}

void PhysicsWorld::AddTorque(BodyHandle handle, glm::vec3 torque) {
    Body* body = Find(handle);
    if (!body || body->type != BodyType::Dynamic || !Finite(torque)) return;
    Wake(*body);
    body->torque += torque;
    MarkPending(handle.index, *body);
}

glm::vec3 PhysicsWorld::PendingForce(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? body->force : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::PendingTorque(BodyHandle handle) const {
    const Body* body = Find(handle);
    return body ? body->torque : glm::vec3(0.0f);
}

void PhysicsWorld::MovePosition(BodyHandle handle, glm::vec3 position) {
    Body* body = Find(handle);
    if (!body || !Finite(position)) return;
    // A later target before the same step replaces the earlier one. The flag is separate from
    // moveRotation, so moving one part of the pose leaves the other as it is.
    body->movePosition = true;
    body->targetPosition = position;
    MarkPending(handle.index, *body);
}

void PhysicsWorld::MoveRotation(BodyHandle handle, glm::quat rotation) {
    Body* body = Find(handle);
    if (!body || glm::length(rotation) < 1e-6f) return;
    body->moveRotation = true;
    body->targetRotation = glm::normalize(rotation);
    MarkPending(handle.index, *body);
}

void PhysicsWorld::SetKinematicTarget(BodyHandle handle, glm::vec3 position, glm::quat rotation) {
    MovePosition(handle, position);
    MoveRotation(handle, rotation);
}

// Lists the enabled dynamic and kinematic bodies in slot order. It is rebuilt at the next step
// after a body enters or leaves, not at each change, so many changes between steps cost one pass.
void PhysicsWorld::RebuildMovingList() {
    m_Moving.clear();
    for (std::uint32_t i = 0; i < m_Slots.size(); ++i) {
        const Body* body = m_Slots[i].body.get();
        if (body && body->inWorld && body->type != BodyType::Static) m_Moving.push_back(i);
    }
    m_MovingDirty = false;
}

void PhysicsWorld::BeforeStep() {
    // The queue goes first, so the bodies made since the last step take part in this one and the
    // code below finds them inserted.
    FlushQueued();
    if (m_MovingDirty) RebuildMovingList();
    for (std::uint32_t index : m_Moving) {
        Body& body = *m_Slots[index].body;
        // Taken before the move targets are applied, so a kinematic body's start is where it stood
        // before its move.
        body.stepStartPosition = body.rigid->getWorldTransform().getOrigin();
        body.stepStartVelocity = body.rigid->getLinearVelocity();
    }
    for (std::uint32_t index : m_Pending) {
        Body* body = m_Slots[index].body.get();
        // The slot may have been emptied since, or reused by a body that queued itself again. In
        // the second case the index is listed twice, and the cleared flag makes the second visit
        // do nothing.
        if (!body || !body->pending) continue;
        body->pending = false;
        btRigidBody& rigid = *body->rigid;
        if (body->movePosition || body->moveRotation) {
            btTransform t = rigid.getWorldTransform();
            if (body->movePosition) t.setOrigin(ToBt(body->targetPosition));
            if (body->moveRotation) t.setRotation(ToBt(body->targetRotation));
            rigid.setWorldTransform(t);
            // A kinematic body keeps its old interpolation pose, from which Bullet derives the
            // velocity of the move; any other body is simply placed.
            if (body->type != BodyType::Kinematic) rigid.setInterpolationWorldTransform(t);
            // The step itself refreshes the bounds of active bodies but passes over a static one,
            // which would keep its old bounds after the move.
            if (body->inWorld && !body->queued && body->type == BodyType::Static) {
                m_World->updateSingleAabb(&rigid);
            }
            body->movePosition = body->moveRotation = false;
        }
        // A force given to a body that has since been disabled or made non-dynamic is not applied;
        // the line after this block discards it instead of saving it for later.
        if (body->inWorld && body->type == BodyType::Dynamic) {
            if (body->force != glm::vec3(0.0f)) rigid.applyCentralForce(ToBt(body->force));
            if (body->torque != glm::vec3(0.0f)) rigid.applyTorque(ToBt(body->torque));
        }
        body->force = body->torque = glm::vec3(0.0f);
    }
    m_Pending.clear();
}

// BeforeStep must come first, so that the solver sees new bodies, forces and targets. The passes
// after the solver work on the state it leaves behind, and DiffPairs comes last, once the contacts
// have been collected and the sweep is done.
void PhysicsWorld::Step() {
    BeforeStep();
    const float h = m_Settings.stepLength;
    // No substeps and no interpolation: exactly one solver step of h. Bullet clears the applied
    // forces afterwards, so a force acts for this one step.
    m_World->stepSimulation(h, 0, h);
    ++m_StepCount;
    SettleLandings();
    CollectManifolds();
    SweepContinuousBodies();
    DiffPairs();
}

}  // namespace engine::physics
