// Turning Bullet's manifolds into begin and end events, after each step.

#include <algorithm>

#include "engine/core/invariant.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internals.h"

namespace engine::physics {

// Collects what a continuous body's shape meets on its way through the step, as far as the
// meeting needs a trigger event.
class PhysicsWorld::SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(const btCollisionObject& self, std::vector<std::uint32_t>& hits,
                   btVector3& firstPoint, btVector3& firstNormal)
        : m_Self(self), m_Hits(hits), m_FirstPoint(firstPoint), m_FirstNormal(firstNormal) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == &m_Self) return false;
        const bool anyTrigger = !m_Self.hasContactResponse() || !other->hasContactResponse();
        return anyTrigger && WantsPair(m_Self, *other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        const auto index = static_cast<std::uint32_t>(result.m_hitCollisionObject->getUserIndex());
        if (std::find(m_Hits.begin(), m_Hits.end(), index) == m_Hits.end()) {
            if (m_Hits.empty()) {
                m_FirstPoint = result.m_hitPointLocal;
                m_FirstNormal = normalInWorldSpace
                                    ? result.m_hitNormalLocal
                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          result.m_hitNormalLocal;
            }
            m_Hits.push_back(index);
        }
        // Leaving m_closestHitFraction at 1 keeps every later hit along the path coming.
        return 1.0f;
    }

private:
    const btCollisionObject& m_Self;
    std::vector<std::uint32_t>& m_Hits;
    btVector3& m_FirstPoint;
    btVector3& m_FirstNormal;
};

namespace {

// Faster than this along the contact normal, world units per second, two surfaces that nothing
// pushes together are leaving each other.
constexpr float kParting = 0.01f;

btVector3 VelocityAt(const btCollisionObject& object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (!body) return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// Bullet keeps a manifold's points until the surfaces are a breaking distance apart (about 2 cm
// for a runner), so a hop lower than that would neither end the contact nor begin the next one.
// What counts instead is whether the surfaces met as the step began (Bullet finds its points
// then), whether the solver had to push them apart during it (a body landing within the step is
// stopped at the surface by a point found while it was still above it), and whether they are
// leaving each other with nothing pushing (a throw off the ground ends the contact at once, even
// before the gap has opened).
struct Touch {
    bool metAtStart = false;
    bool touching = false;
};

Touch TouchOf(const btPersistentManifold& manifold, bool trigger) {
    const btCollisionObject& a = *manifold.getBody0();
    const btCollisionObject& b = *manifold.getBody1();
    Touch touch;
    for (int c = 0; c < manifold.getNumContacts(); ++c) {
        const btManifoldPoint& point = manifold.getContactPoint(c);
        const bool met = point.getDistance() <= kTouchTolerance;
        touch.metAtStart = touch.metAtStart || met;
        if (trigger) {
            touch.touching = touch.touching || met;
            continue;
        }
        if (point.getAppliedImpulse() > 0.0f) {
            touch.touching = true;
            continue;
        }
        if (!met) continue;
        // Bullet's normal points from b toward a: a positive speed is a leaving b.
        const btVector3 relative =
            VelocityAt(a, point.getPositionWorldOnA()) - VelocityAt(b, point.getPositionWorldOnB());
        touch.touching = touch.touching || relative.dot(point.m_normalWorldOnB) <= kParting;
    }
    return touch;
}

// How far a continuous body may move into a solid within one step before its landing is moved
// back to the surface, world units. Above the 4 mm that gravity alone presses a body sliding along
// the ground into it each step, so sliding is never held back.
constexpr float kLandingSlack = 0.01f;

}  // namespace

// Measures how much of a continuous body's last move carried it into solids it landed on, as a
// fraction of that move, from where its shape overlaps them at the end of the step.
class PhysicsWorld::LandingCollector : public btCollisionWorld::ContactResultCallback {
public:
    LandingCollector(const btCollisionObject& self, const btVector3& travel)
        : m_Self(self), m_Travel(travel) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other != &m_Self && other->hasContactResponse() &&
               other->isStaticOrKinematicObject() && WantsPair(m_Self, *other);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int, const btCollisionObjectWrapper*, int, int) override {
        const btScalar depth = -point.getDistance();
        if (depth <= kLandingSlack) return 0.0f;
        // Bullet's normal points from the second object toward the first; face it toward us.
        const btVector3 out = wrap0->getCollisionObject() == &m_Self ? point.m_normalWorldOnB
                                                                     : -point.m_normalWorldOnB;
        // Sliding along a surface, or rising out of one, carried the body no deeper.
        const btScalar into = -m_Travel.dot(out);
        if (into <= kLandingSlack) return 0.0f;
        // Deeper than this step went: it was in there before, and the solver is lifting it out.
        if (depth >= into) return 0.0f;
        m_Undo = std::max(m_Undo, depth / into);
        return 0.0f;
    }

    btScalar Undo() const { return m_Undo; }

private:
    const btCollisionObject& m_Self;
    btVector3 m_Travel;
    btScalar m_Undo = 0.0f;
};

void PhysicsWorld::CollectManifolds() {
    m_Found.clear();
    const int count = m_Dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        const Touch touch = TouchOf(*manifold, trigger);
        if (!touch.touching) continue;
        FoundPair found;
        found.key = PairKey(static_cast<std::uint32_t>(o0->getUserIndex()),
                            static_cast<std::uint32_t>(o1->getUserIndex()));
        found.order = static_cast<std::uint32_t>(i);
        found.trigger = trigger;
        found.manifold = manifold;
        found.metAtStart = touch.metAtStart;
        m_Found.push_back(found);
    }
}

void PhysicsWorld::SettleLandings() {
    for (std::uint32_t index : m_Moving) {
        Body& body = *m_Slots[index].body;
        if (body.mode != CollisionMode::Continuous || body.type != BodyType::Dynamic ||
            body.trigger) {
            continue;
        }
        btTransform now = body.rigid->getWorldTransform();
        const btVector3 travel = now.getOrigin() - body.stepStartPosition;
        if (travel.length2() <= kLandingSlack * kLandingSlack) continue;

        // A body falling a hand's breadth a step would end it that deep in the ground, deeper
        // than a low bounce lifts it out again; it stops at the surface instead, keeping its speed,
        // and lands in the next step.
        LandingCollector landing(*body.rigid, travel);
        m_World->contactTest(body.rigid.get(), landing);
        if (landing.Undo() <= 0.0f) continue;
        now.setOrigin(now.getOrigin() - travel * landing.Undo());
        body.rigid->setWorldTransform(now);
        body.rigid->setInterpolationWorldTransform(now);
        m_World->updateSingleAabb(body.rigid.get());
    }
}

void PhysicsWorld::SweepContinuousBodies() {
    auto order = static_cast<std::uint32_t>(m_Dispatcher->getNumManifolds());
    for (std::uint32_t index : m_Moving) {
        Body& body = *m_Slots[index].body;
        if (body.mode != CollisionMode::Continuous) continue;
        const btTransform& now = body.rigid->getWorldTransform();
        const btVector3 travel = now.getOrigin() - body.stepStartPosition;
        // A body that moved less than half its thickness cannot have skipped over anything the
        // discrete test would miss.
        const float threshold = body.minExtent * 0.5f;
        if (travel.length2() <= threshold * threshold) continue;

        const btTransform start(now.getBasis(), body.stepStartPosition);
        m_SweepHits.clear();
        btVector3 point(0, 0, 0);
        btVector3 normal(0, 1, 0);
        SweepCollector collector(*body.rigid, m_SweepHits, point, normal);
        if (!body.children.empty()) {
            auto* compound = static_cast<btCompoundShape*>(body.root.get());
            for (int c = 0; c < compound->getNumChildShapes(); ++c) {
                const btTransform& local = compound->getChildTransform(c);
                m_World->convexSweepTest(
                    static_cast<const btConvexShape*>(compound->getChildShape(c)), start * local,
                    now * local, collector);
            }
        } else {
            m_World->convexSweepTest(static_cast<const btConvexShape*>(body.root.get()), start, now,
                                     collector);
        }
        for (std::uint32_t other : m_SweepHits) {
            FoundPair found;
            found.key = PairKey(index, other);
            found.order = order++;
            found.trigger = true;
            found.sweepBody = index;
            found.sweepPoint = point;
            found.sweepNormal = normal;
            m_Found.push_back(found);
        }
    }
}

ContactEvent PhysicsWorld::MakeEvent(std::uint64_t key, ContactKind kind) const {
    const std::uint32_t low = PairLow(key);
    const std::uint32_t high = PairHigh(key);
    HOOP_INVARIANT(m_Slots[low].body && m_Slots[high].body, "a contact names a body that is gone");
    const Body& a = *m_Slots[low].body;
    const Body& b = *m_Slots[high].body;
    ContactEvent event;
    event.kind = kind;
    event.a = BodyHandle{low, m_Slots[low].generation};
    event.b = BodyHandle{high, m_Slots[high].generation};
    event.userIdA = a.userId;
    event.userIdB = b.userId;
    event.relativeVelocity = ToGlm(a.stepStartVelocity - b.stepStartVelocity);
    return event;
}

void PhysicsWorld::EmitEnd(const TrackedPair& pair) {
    m_Events.push_back(
        MakeEvent(pair.key, pair.trigger ? ContactKind::TriggerExit : ContactKind::CollisionEnd));
}

void PhysicsWorld::EmitBegin(std::size_t first, std::size_t last, bool trigger) {
    const std::uint64_t key = m_Found[first].key;
    ContactEvent event =
        MakeEvent(key, trigger ? ContactKind::TriggerEnter : ContactKind::CollisionBegin);
    event.firstPoint = static_cast<std::uint32_t>(m_Points.size());
    const std::uint32_t low = PairLow(key);
    for (std::size_t i = first; i < last; ++i) {
        const FoundPair& found = m_Found[i];
        if (!found.manifold) {
            ContactPoint p;
            p.position = ToGlm(found.sweepPoint);
            // The sweep's normal faces the swept body; flip it when that body is b.
            const glm::vec3 n = ToGlm(found.sweepNormal);
            p.normal = found.sweepBody == low ? n : -n;
            m_Points.push_back(p);
            continue;
        }
        const bool flipped =
            static_cast<std::uint32_t>(found.manifold->getBody0()->getUserIndex()) != low;
        for (int c = 0; c < found.manifold->getNumContacts(); ++c) {
            const btManifoldPoint& mp = found.manifold->getContactPoint(c);
            ContactPoint p;
            p.position = ToGlm((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from its second body toward its first.
            p.normal = flipped ? -ToGlm(mp.m_normalWorldOnB) : ToGlm(mp.m_normalWorldOnB);
            p.separation = mp.getDistance();
            m_Points.push_back(p);
        }
    }
    event.pointCount = static_cast<std::uint32_t>(m_Points.size()) - event.firstPoint;
    m_Events.push_back(event);
}

void PhysicsWorld::DiffPairs() {
    std::sort(m_Found.begin(), m_Found.end(), [](const FoundPair& x, const FoundPair& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    m_Events.clear();
    m_Points.clear();
    m_NextTouching.clear();

    std::size_t old = 0;
    std::size_t i = 0;
    while (i < m_Found.size()) {
        const std::uint64_t key = m_Found[i].key;
        std::size_t last = i;
        bool trigger = false;
        bool metAtStart = false;
        while (last < m_Found.size() && m_Found[last].key == key) {
            trigger = trigger || m_Found[last].trigger;
            metAtStart = metAtStart || m_Found[last].metAtStart;
            ++last;
        }
        while (old < m_Touching.size() && m_Touching[old].key < key)
            EmitEnd(m_Touching[old++]);
        if (old < m_Touching.size() && m_Touching[old].key == key) {
            // A pair whose kind changed (a ball turned from trigger to solid) ends and begins, and
            // so does one that was apart as the step began and landed again within it: a hop of
            // a millimetre lasts a single step.
            if (m_Touching[old].trigger != trigger || !metAtStart) {
                EmitEnd(m_Touching[old]);
                EmitBegin(i, last, trigger);
            }
            ++old;
        } else {
            EmitBegin(i, last, trigger);
        }
        m_NextTouching.push_back(TrackedPair{key, trigger});
        i = last;
    }
    while (old < m_Touching.size())
        EmitEnd(m_Touching[old++]);
    std::swap(m_Touching, m_NextTouching);
}

void PhysicsWorld::ForgetPairs(std::uint32_t index) {
    // A body leaving the simulation ends its contacts without events: whoever removed it
    // already knows. Events already delivered stay as they are, since the caller may be walking
    // them right now; their handles of a destroyed body simply read as invalid.
    std::erase_if(m_Touching, [index](const TrackedPair& pair) {
        return PairLow(pair.key) == index || PairHigh(pair.key) == index;
    });
}

std::span<const ContactPoint> PhysicsWorld::Points(const ContactEvent& event) const {
    if (event.pointCount == 0 ||
        std::size_t{event.firstPoint} + event.pointCount > m_Points.size()) {
        return {};
    }
    return std::span<const ContactPoint>(m_Points.data() + event.firstPoint, event.pointCount);
}

}  // namespace engine::physics
