// Overlap, ray and closest-point queries of the world.

#include "engine/physics/physics_queries.h"

#include <cmath>

#include "engine/core/invariant.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/closest_point.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internals.h"

namespace engine::physics {

// Answers sphere-overlap, ray and closest-point queries against the bodies in the world's slot
// table. The overlap and the ray both flush queued work first and pick bodies through Selected,
// the ray doing so from Bullet's broadphase callback. The overlap and the closest point carry the
// query point into a body's local frame and measure it against the body's ShapeDesc list. The ray
// is tested by Bullet itself, and its hit is mapped back to a slot through the object's user
// index.
class PhysicsWorld::RayCollector : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCollector(const PhysicsWorld& world, const btVector3& from, const btVector3& to,
                 std::uint32_t layerMask, TriggerQuery triggers)
        : ClosestRayResultCallback(from, to),
          m_World(world),
          m_LayerMask(layerMask),
          m_Triggers(triggers) {}

    // Replaces Bullet's own group and mask test, so only Selected decides what the ray can meet.
    // The user index is the body's slot number.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto index = static_cast<std::uint32_t>(object->getUserIndex());
        const Body* body = m_World.m_Slots[index].body.get();
        return body && m_World.Selected(*body, m_LayerMask, m_Triggers);
    }

private:
    const PhysicsWorld& m_World;
    std::uint32_t m_LayerMask;
    TriggerQuery m_Triggers;
};

bool PhysicsWorld::Selected(const Body& body, std::uint32_t layerMask,
                            TriggerQuery triggers) const {
    // Layer 3 with mask 0b1000 shifts down to 1 and passes. The layer must stay below 32, or the
    // shift is undefined.
    return body.inWorld && ((layerMask >> body.layer) & 1u) != 0 &&
           !(triggers == TriggerQuery::Ignore && body.trigger);
}

std::vector<std::uint64_t> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius,
                                                       std::uint32_t layerMask,
                                                       TriggerQuery triggers) const {
    std::vector<std::uint64_t> out;
    OverlapSphere(center, radius, layerMask, triggers, out);
    return out;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                 TriggerQuery triggers, std::vector<std::uint64_t>& out) const {
    // Cleared before the radius check, so a refused radius gives an empty list and not the
    // caller's old ids.
    out.clear();
    FlushQueued();
    // The negated comparison also refuses NaN. Zero is allowed and works as a point test.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) return;
    const btVector3 c = ToBt(center);
    const btVector3 r(radius, radius, radius);
    // A scan in slot order gives the stable order for free; a level's few hundred bounds are
    // quicker to scan than to sort a broadphase answer.
    for (const Slot& slot : m_Slots) {
        const Body* body = slot.body.get();
        if (!body || !Selected(*body, layerMask, triggers)) continue;
        const btBroadphaseProxy* proxy = body->rigid->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, c - r, c + r)) continue;
        const btTransform& t = body->rigid->getWorldTransform();
        // The body transform only turns and moves, so distances in its local frame equal world
        // distances.
        const glm::vec3 local = ToGlm(t.invXform(c));
        for (const ShapeDesc& shape : body->shapes) {
            const glm::vec3 d = ClosestPointOnShape(shape, local) - local;
            if (glm::dot(d, d) <= radius * radius) {
                out.push_back(body->userId);
                // One touching shape is enough; going on would list a compound body's id more than
                // once.
                break;
            }
        }
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                TriggerQuery triggers) const {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f) ||
        !std::isfinite(maxDistance) || !std::isfinite(origin.x + origin.y + origin.z)) {
        return std::nullopt;
    }
    FlushQueued();
    const btVector3 from = ToBt(origin);
    // The direction need not be unit length: (0, 0, 2) with a maxDistance of 10 is scaled by 5 and
    // ends 10 units away.
    const btVector3 to = ToBt(origin + direction * (maxDistance / length));
    RayCollector collector(*this, from, to, layerMask, triggers);
    m_World->rayTest(from, to, collector);
    if (!collector.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = ToGlm(collector.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(collector.m_hitNormalWorld));
    // The fraction runs along a segment exactly maxDistance long, so 0.25 of 10 is 2.5 units.
    hit.distance = collector.m_closestHitFraction * maxDistance;
    const auto index = static_cast<std::uint32_t>(collector.m_collisionObject->getUserIndex());
    HOOP_INVARIANT(index < m_Slots.size() && m_Slots[index].body,
                   "a ray hit an object that is no body of this world");
    hit.body = BodyHandle{index, m_Slots[index].generation};
    hit.userId = m_Slots[index].body->userId;
    return hit;
}

std::optional<glm::vec3> PhysicsWorld::ClosestPoint(BodyHandle handle, glm::vec3 point) const {
    const Body* body = Find(handle);
    if (!body) return std::nullopt;
    const btTransform& t = body->rigid->getWorldTransform();
    const glm::vec3 local = ToGlm(t.invXform(ToBt(point)));
    glm::vec3 best = local;
    float bestDistance = INFINITY;
    for (const ShapeDesc& shape : body->shapes) {
        const glm::vec3 onShape = ClosestPointOnShape(shape, local);
        // A point the shape already contains is returned untouched, without rounding from the trip
        // through local space.
        if (onShape == local) return point;
        const glm::vec3 d = onShape - local;
        const float distance = glm::dot(d, d);
        // On a tie the earlier shape wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = onShape;
        }
    }
    return ToGlm(t * ToBt(best));
}

}  // namespace engine::physics
