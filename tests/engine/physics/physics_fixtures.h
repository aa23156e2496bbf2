#pragma once

// Small bodies and a recording of contact events, for the physics tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine::physics::fixtures {

/// A static floor whose top face is the plane y = 0.
inline BodyDesc Floor(std::uint64_t userId = 1) {
    BodyDesc desc;
    desc.type = BodyType::Static;
    desc.shapes = {ShapeDesc::Box({20.0f, 0.5f, 20.0f})};
    desc.position = {0.0f, -0.5f, 0.0f};
    desc.userId = userId;
    return desc;
}

inline BodyDesc Dynamic(ShapeDesc shape, glm::vec3 position, std::uint64_t userId = 2) {
    BodyDesc desc;
    desc.type = BodyType::Dynamic;
    desc.shapes = {shape};
    desc.position = position;
    desc.userId = userId;
    return desc;
}

inline BodyDesc StaticBox(glm::vec3 halfExtents, glm::vec3 position, std::uint64_t userId,
                          bool trigger = false, std::uint32_t layer = 0) {
    BodyDesc desc;
    desc.type = BodyType::Static;
    desc.shapes = {ShapeDesc::Box(halfExtents)};
    desc.position = position;
    desc.userId = userId;
    desc.isTrigger = trigger;
    desc.layer = layer;
    return desc;
}

/// Every event the world reported, with the step it came from.
struct RecordedEvent {
    std::uint64_t step = 0;
    ContactEvent event;
    std::vector<ContactPoint> points;
};

class Recorder {
public:
    explicit Recorder(PhysicsWorld& world) : m_World(world) {}

    /// Steps the world `steps` times, recording every event.
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            m_World.Step();
            Take();
        }
    }
    /// Records the events of the step just taken.
    void Take() {
        for (const ContactEvent& e : m_World.Events()) {
            auto points = m_World.Points(e);
            m_Events.push_back({m_World.StepCount(), e, {points.begin(), points.end()}});
        }
    }

    const std::vector<RecordedEvent>& Events() const { return m_Events; }
    int Count(ContactKind kind) const {
        int n = 0;
        for (const RecordedEvent& r : m_Events)
            n += r.event.kind == kind ? 1 : 0;
        return n;
    }
    /// Kinds in the order they came.
    std::vector<ContactKind> Kinds() const {
        std::vector<ContactKind> kinds;
        for (const RecordedEvent& r : m_Events)
            kinds.push_back(r.event.kind);
        return kinds;
    }
    void Clear() { m_Events.clear(); }

private:
    PhysicsWorld& m_World;
    std::vector<RecordedEvent> m_Events;
};

}  // namespace engine::physics::fixtures
