// Turning Bullet's manifolds into begin and end events, after each step.

#include <algorithm>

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

void PhysicsWorld::CollectManifolds() {
    m_Found.clear();
    const int count = m_Dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = m_Dispatcher->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        FoundPair found;
        found.key = PairKey(static_cast<std::uint32_t>(o0->getUserIndex()),
                            static_cast<std::uint32_t>(o1->getUserIndex()));
        found.order = static_cast<std::uint32_t>(i);
        found.trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        found.manifold = manifold;
        m_Found.push_back(found);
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
        while (last < m_Found.size() && m_Found[last].key == key) {
            trigger = trigger || m_Found[last].trigger;
            ++last;
        }
        while (old < m_Touching.size() && m_Touching[old].key < key)
            EmitEnd(m_Touching[old++]);
        if (old < m_Touching.size() && m_Touching[old].key == key) {
            // A pair whose kind changed (a ball turned from trigger to solid) ends and begins.
            if (m_Touching[old].trigger != trigger) {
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
