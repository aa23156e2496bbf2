#pragma once

// The track scene of track_scene.h built as scene objects with physics components, so the same
// level can be stepped through the component layer and through the bare world side by side.

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/track_scene.h"
#include "engine/scene/scene.h"

namespace engine::physics::scenes {

/// The runners' locomotion as a component: every collision that begins stops the runner and
/// throws it up again, as BounceRunners does for the bare world.
class TrackBouncer : public Component {
public:
    static constexpr std::string_view kTypeName = "TrackBouncer";
    Rigidbody* body = nullptr;
    float force = kBounceForce;
    int throws = 0;
    void OnCollisionEnter(const Collision&) override {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->AddForce({0.0f, force, 0.0f});
        ++throws;
    }
};

/// One object per body of `track`, in its order; returns the runners' objects.
inline std::vector<GameObject*> BuildTrackObjects(Scene& scene, const TrackScene& track) {
    std::vector<GameObject*> runners;
    for (const BodyDesc& desc : track.bodies) {
        GameObject& object = scene.CreateObject(IsRunner(desc.userId) ? "Runner" : "Track");
        object.SetLayer(static_cast<int>(desc.layer));
        object.GetTransform().SetPosition(desc.position);
        object.GetTransform().SetRotation(desc.rotation);
        const ShapeDesc& shape = desc.shapes.front();
        Collider* collider = nullptr;
        if (shape.kind == ShapeKind::Box) {
            auto* box = object.AddComponent<BoxCollider>();
            box->m_Size = shape.halfExtents * 2.0f;
            collider = box;
        } else if (shape.kind == ShapeKind::Sphere) {
            auto* sphere = object.AddComponent<SphereCollider>();
            sphere->m_Radius = shape.radius;
            collider = sphere;
        } else {
            auto* capsule = object.AddComponent<CapsuleCollider>();
            capsule->m_Radius = shape.radius;
            capsule->m_Height = shape.height;
            collider = capsule;
        }
        collider->m_IsTrigger = desc.isTrigger;
        if (desc.type != BodyType::Dynamic) continue;
        auto* rb = object.AddComponent<Rigidbody>();
        rb->m_Mass = desc.mass;
        rb->m_FreezeRotationX = desc.freezeRotation.x;
        rb->m_FreezeRotationY = desc.freezeRotation.y;
        rb->m_FreezeRotationZ = desc.freezeRotation.z;
        rb->m_AngularDrag = desc.angularDamping;
        object.AddComponent<TrackBouncer>()->body = rb;
        runners.push_back(&object);
    }
    return runners;
}

}  // namespace engine::physics::scenes
