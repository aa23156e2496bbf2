/*
 * Passes calls on a Rigidbody on to the body that the world's PhysicsSystem holds for it. Motion
 * calls go through System(), which runs the queued syncs first and gives null when no valid body
 * results; setters of motion then do nothing, and getters answer with zero or the transform's
 * pose. The designer fields hold the settings: their setters write the field, then have the system
 * apply it. Enabling only queues a sync, while disabling and destroying call SyncTree directly.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/physics_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"

namespace engine {
namespace {

void NotifyTree(Rigidbody& rb) {
    if (auto* system = rb.GetWorld().GetService<PhysicsSystem>()) {
        system->SyncTree(rb.GetGameObject());
    }
}

}  // namespace

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("m_Mass", &Rigidbody::m_Mass)
        .Field("m_UseGravity", &Rigidbody::m_UseGravity)
        .Field("m_IsKinematic", &Rigidbody::m_IsKinematic)
        .Field("m_CollisionDetection", &Rigidbody::m_CollisionDetection)
        .Field("m_FreezeRotationX", &Rigidbody::m_FreezeRotationX)
        .Field("m_FreezeRotationY", &Rigidbody::m_FreezeRotationY)
        .Field("m_FreezeRotationZ", &Rigidbody::m_FreezeRotationZ)
        .Field("m_Drag", &Rigidbody::m_Drag)
        .Field("m_AngularDrag", &Rigidbody::m_AngularDrag)
        .Field("m_CanSleep", &Rigidbody::m_CanSleep)
        .Validate([](const Rigidbody& rb) {
            // Gathers each problem instead of stopping at the first: a mass of 0 with a drag of -1
            // gives two messages.
            std::vector<std::string> problems;
            // Infinity would pass the > 0 test alone, so isfinite is what rejects it.
            if (!(std::isfinite(rb.m_Mass) && rb.m_Mass > 0.0f)) {
                problems.push_back("Rigidbody.m_Mass must be > 0");
            }
            if (!(std::isfinite(rb.m_Drag) && rb.m_Drag >= 0.0f)) {
                problems.push_back("Rigidbody.m_Drag must be >= 0");
            }
            if (!(std::isfinite(rb.m_AngularDrag) && rb.m_AngularDrag >= 0.0f)) {
                problems.push_back("Rigidbody.m_AngularDrag must be >= 0");
            }
            return problems;
        });
}

PhysicsSystem* Rigidbody::System() const {
    // A body enabled this frame is made on first use, with the fields set since.
    PhysicsSystem* system = GetWorld().GetService<PhysicsSystem>();
    if (!system) return nullptr;
    // Must come before the handle test: a body still queued would otherwise count as missing, and
    // the caller's force or velocity would be lost.
    system->Flush();
    return system->Bodies().IsValid(m_Link.body) ? system : nullptr;
}

// The designer fields in the form that Applied compares. A field added to Applied must be copied
// here and tested in Applied::Matches as well, or direct writes to it go unnoticed.
Rigidbody::Applied Rigidbody::Wanted() const {
    Applied a;
    a.mass = m_Mass;
    a.drag = m_Drag;
    a.angularDrag = m_AngularDrag;
    a.useGravity = m_UseGravity;
    a.kinematic = m_IsKinematic;
    a.canSleep = m_CanSleep;
    a.detection = m_CollisionDetection;
    a.freeze = glm::bvec3(m_FreezeRotationX, m_FreezeRotationY, m_FreezeRotationZ);
    return a;
}

bool Rigidbody::IsSleeping() const {
    const PhysicsSystem* system = System();
    return system && system->Bodies().IsSleeping(m_Link.body);
}

// Each asks for the system once: finding it runs the queued syncs.
glm::vec3 Rigidbody::Velocity() const {
    const PhysicsSystem* system = System();
    return system ? system->Bodies().Velocity(m_Link.body) : glm::vec3(0.0f);
}

// Without a body the velocity is dropped, not kept for a body made later. Angular velocity, forces
// and moves behave the same.
void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (PhysicsSystem* system = System()) system->Bodies().SetVelocity(m_Link.body, velocity);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    const PhysicsSystem* system = System();
    return system ? system->Bodies().AngularVelocity(m_Link.body) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 degreesPerSecond) {
    if (PhysicsSystem* system = System())
        system->Bodies().SetAngularVelocity(m_Link.body, degreesPerSecond);
}

void Rigidbody::AddForce(glm::vec3 force) {
    if (PhysicsSystem* system = System()) system->Bodies().AddForce(m_Link.body, force);
}

void Rigidbody::AddTorque(glm::vec3 torque) {
    if (PhysicsSystem* system = System()) system->Bodies().AddTorque(m_Link.body, torque);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    PhysicsSystem* system = System();
    if (!system) return;
    system->Bodies().MovePosition(m_Link.body, position);
    // Set only once the body has taken the request, so a call without a body leaves no flag
    // behind.
    m_Link.moved = true;
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    PhysicsSystem* system = System();
    if (!system) return;
    system->Bodies().MoveRotation(m_Link.body, rotation);
    m_Link.moved = true;
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Stored before the system is asked, since it is handed only this component. Without a body
    // the field still keeps the value.
    m_IsKinematic = kinematic;
    if (PhysicsSystem* system = System()) system->ApplyRigidbodyFields(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    m_UseGravity = useGravity;
    if (PhysicsSystem* system = System()) system->ApplyRigidbodyFields(*this);
}

void Rigidbody::SetCollisionDetection(CollisionDetection mode) {
    m_CollisionDetection = mode;
    if (PhysicsSystem* system = System()) system->ApplyRigidbodyFields(*this);
}

void Rigidbody::SetMass(float mass) {
    m_Mass = mass;
    if (PhysicsSystem* system = System()) system->ApplyRigidbodyFields(*this);
}

void Rigidbody::KeepCollisionGroup() {
    Rigidbody* outermost = this;
    // Walks up to the root and lets each find replace the one before, so the last is the
    // outermost. The break ends only the search of one object's components. Inactive or disabled
    // Rigidbodies are passed over.
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            auto* rb = Rigidbody::From(*c);
            if (rb && rb->IsActiveAndEnabled()) {
                outermost = rb;
                break;
            }
        }
    }
    // If the outermost one itself keeps another's group, that one is taken: a ball under B, where
    // B keeps A's group, keeps A's too. A ball already let go, with no Rigidbody above it, finds
    // its own kept one here, so a second call does not lose it.
    if (Rigidbody* kept = outermost->m_Link.keptGroup.Get()) outermost = kept;
    m_Link.keptGroup = outermost == this ? Ref<Rigidbody>() : Ref<Rigidbody>(outermost);
}

glm::vec3 Rigidbody::Position() const {
    if (const PhysicsSystem* system = System()) return system->Bodies().Position(m_Link.body);
    return GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    if (const PhysicsSystem* system = System()) return system->Bodies().Rotation(m_Link.body);
    return GetTransform().Rotation();
}

void Rigidbody::OnEnable() {
    // Deferred, so that fields set later in the same frame still reach the new body; the first
    // call that needs the body runs the sync.
    if (auto* system = GetWorld().GetService<PhysicsSystem>()) system->SyncLater(GetGameObject());
}

void Rigidbody::OnDisable() {
    NotifyTree(*this);
}

void Rigidbody::OnDestroy() {
    NotifyTree(*this);
}

}  // namespace engine
