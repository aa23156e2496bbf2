#pragma once

// Scene objects under physics for the component tests: a world with a PhysicsSystem, builders
// for floors, balls and runners, and a component that records the contacts it is told about.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "support/scene_fixture.h"

namespace engine::physics::scene_tests {

/// One contact hook call as a component saw it.
struct Seen {
    enum Kind { Enter, Exit, TriggerEnter, TriggerExit } kind;
    long frame = 0;
    /// Name of the other collider's object.
    std::string other;
    const Component* otherCollider = nullptr;
    glm::vec3 relativeVelocity{0.0f};
    std::vector<engine::ContactPoint> points;
};

/// Logs every contact hook; can run an action inside the first call of a chosen kind.
class ContactRecorder : public Component {
public:
    static constexpr std::string_view kTypeName = "ContactRecorder";

    std::vector<Seen> seen;
    /// When set, each call is also noted there as "label:Kind", outliving this component.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    Seen::Kind actOn = Seen::Enter;
    std::function<void(ContactRecorder&)> action;

    void OnCollisionEnter(const Collision& c) override { Note(Seen::Enter, &c, c.collider); }
    void OnCollisionExit(const Collision& c) override { Note(Seen::Exit, &c, c.collider); }
    void OnTriggerEnter(Component& other) override { Note(Seen::TriggerEnter, nullptr, &other); }
    void OnTriggerExit(Component& other) override { Note(Seen::TriggerExit, nullptr, &other); }

    int Count(Seen::Kind kind) const {
        int n = 0;
        for (const Seen& s : seen)
            n += s.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<Seen::Kind> Kinds() const {
        std::vector<Seen::Kind> kinds;
        for (const Seen& s : seen)
            kinds.push_back(s.kind);
        return kinds;
    }

private:
    void Note(Seen::Kind kind, const Collision* c, const Component* other) {
        Seen s;
        s.kind = kind;
        s.frame = GetWorld().GetClock().FrameCount();
        s.otherCollider = other;
        s.other = other ? other->GetGameObject().Name() : "";
        if (c) {
            s.relativeVelocity = c->relativeVelocity;
            s.points.assign(c->contacts.begin(), c->contacts.end());
            EXPECT_EQ(c->gameObject, other ? &other->GetGameObject() : nullptr);
        }
        seen.push_back(std::move(s));
        if (journal) {
            static constexpr const char* kNames[] = {"Enter", "Exit", "TriggerEnter",
                                                     "TriggerExit"};
            journal->push_back(label + ":" + kNames[kind]);
        }
        if (action && kind == actOn) {
            auto run = std::move(action);
            action = nullptr;
            run(*this);
        }
    }
};

/// The game's bounce: every collision that begins stops the body and throws it up once.
class Bouncer : public Component {
public:
    static constexpr std::string_view kTypeName = "Bouncer";
    float force = 280.0f;
    int bounces = 0;
    void OnCollisionEnter(const Collision&) override {
        auto* rb = GetComponent<Rigidbody>();
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
        rb->AddForce(rb->GetTransform().Up() * force);
        ++bounces;
    }
};

class PhysicsSceneTest : public testing_support::SceneFixture {
protected:
    PhysicsSceneTest() : physics(world) {}

    /// A static floor whose top face is the plane y = 0.
    GameObject& Floor(std::string name = "Floor") {
        GameObject& floor = Make(std::move(name));
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        Add<BoxCollider>(floor).m_Size = {40, 1, 40};
        return floor;
    }
    /// A dynamic sphere.
    GameObject& Ball(glm::vec3 position, float radius = 0.5f, std::string name = "Ball") {
        GameObject& ball = Make(std::move(name));
        ball.GetTransform().SetPosition(position);
        Add<SphereCollider>(ball).m_Radius = radius;
        Add<Rigidbody>(ball);
        return ball;
    }
    /// A static box, solid or trigger.
    GameObject& Box(std::string name, glm::vec3 position, glm::vec3 size, bool trigger = false,
                    GameObject* parent = nullptr) {
        GameObject& box = Make(std::move(name), parent);
        box.GetTransform().SetPosition(position);
        auto& c = Add<BoxCollider>(box);
        c.m_Size = size;
        c.m_IsTrigger = trigger;
        return box;
    }
    ContactRecorder& Record(GameObject& object) { return Add<ContactRecorder>(object); }
    /// Bodies in the world once everything enabled so far has its body.
    std::size_t Bodies() {
        physics.Flush();
        return physics.Bodies().BodyCount();
    }

    PhysicsSystem physics;
};

}  // namespace engine::physics::scene_tests
