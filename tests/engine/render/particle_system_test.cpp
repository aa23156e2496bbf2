/*
 * Emits bursts into a ParticleSystem, advances it with fixed time steps and compares the particles
 * with values worked out by hand. Random properties are checked through their limits or by
 * repeating a seed, while the motion and fade cases pin minimum and maximum to the same value so
 * that the result is exact.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine::render {
namespace {

// Only gravity and lifetime are pinned here; speed, spread and drag keep their defaults, so a test
// that depends on those sets them itself.
BurstSettings StillBurst() {
    BurstSettings b;
    b.count = 50;
    b.gravity = glm::vec3(0.0f);
    b.lifetimeMin = b.lifetimeMax = 1.0f;
    return b;
}

TEST(ParticleSystem, TheSameSeedGivesTheSameBurst) {
    ParticleSystem a(42);
    ParticleSystem b(42);
    ParticleSystem other(43);
    for (ParticleSystem* s : {&a, &b, &other}) {
        BurstSettings spray;
        spray.origin = {0, 1, 0};
        spray.count = 80;
        spray.spinMax = 540.0f;
        s->Emit(spray);
        s->Update(0.25f);
    }
    ASSERT_EQ(a.Count(), b.Count());
    // One differing particle is enough, since two seeds may agree by chance on some.
    bool anyDifferent = false;
    for (size_t i = 0; i < a.Count(); ++i) {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
        anyDifferent |= a.Particles()[i].position != other.Particles()[i].position;
    }
    EXPECT_TRUE(anyDifferent) << "another seed should scatter differently";
}

TEST(ParticleSystem, VelocitiesStayInsideTheConeAndSpeedRange) {
    struct Case {
        glm::vec3 direction;
        float spread;
    };
    for (const Case& c : {Case{{0, 1, 0}, 20.0f}, Case{{1, 0, 1}, 45.0f}, Case{{0, -1, 0}, 5.0f},
                          Case{{0, 0, 1}, 180.0f}}) {
        ParticleSystem system(3);
        BurstSettings b = StillBurst();
        b.direction = c.direction;
        b.spreadDegrees = c.spread;
        b.speedMin = 2.0f;
        b.speedMax = 5.0f;
        system.Emit(b);
        ASSERT_EQ(system.Count(), 50u);
        const glm::vec3 axis = glm::normalize(c.direction);
        for (const Particle& p : system.Particles()) {
            const float speed = glm::length(p.velocity);
            EXPECT_GE(speed, 2.0f - 1e-4f);
            EXPECT_LE(speed, 5.0f + 1e-4f);
            // Rounding can push the dot product just past 1, where acos returns NaN and the
            // comparison would fail.
            const float angle = glm::degrees(
                std::acos(std::clamp(glm::dot(p.velocity / speed, axis), -1.0f, 1.0f)));
            EXPECT_LE(angle, c.spread + 0.05f);
        }
    }
}

TEST(ParticleSystem, GravityAndDragMoveParticlesAsIntegrated) {
    ParticleSystem system(1);
    BurstSettings b = StillBurst();
    b.count = 1;
    b.spreadDegrees = 0.0f;
    b.speedMin = b.speedMax = 0.0f;
    b.gravity = {0.0f, -10.0f, 0.0f};
    system.Emit(b);
    for (int i = 0; i < 10; ++i)
        system.Update(0.05f);
    // Semi-implicit Euler over ten 0.05 s steps: v = -5, y = -g dt^2 (1 + ... + 10).
    EXPECT_NEAR(system.Particles()[0].velocity.y, -5.0f, 1e-4f);
    // This is -1.375. Moving before updating the velocity would sum 0 to 9 instead, giving -1.125,
    // so the check pins the order of the two steps.
    EXPECT_NEAR(system.Particles()[0].position.y, -10.0f * 0.0025f * 55.0f, 1e-4f);

    ParticleSystem dragged(1);
    b.gravity = glm::vec3(0.0f);
    b.speedMin = b.speedMax = 4.0f;
    b.drag = 2.0f;
    dragged.Emit(b);
    dragged.Update(0.1f);
    // Drag takes a linear share per step: 1 - 2 x 0.1 = 0.8, so 3.2. Exponential decay would leave
    // about 3.27 and fail.
    EXPECT_NEAR(glm::length(dragged.Particles()[0].velocity), 4.0f * 0.8f, 1e-4f);
}

TEST(ParticleSystem, ParticlesExpireAndFadeAtTheEndOfTheirLife) {
    ParticleSystem system(1);
    BurstSettings b = StillBurst();
    b.lifetimeMin = b.lifetimeMax = 0.9f;
    b.colors = {Color{1, 0, 0, 1}};
    system.Emit(b);
    system.Update(0.3f);
    EXPECT_EQ(system.Count(), 50u);
    EXPECT_FLOAT_EQ(system.Particles()[0].CurrentColor().a, 1.0f);
    system.Update(0.45f);  // 0.75 of 0.9 s: a quarter of the way into the fade
    // Age 0.75 is five sixths of the life, where a linear fade over the last third has reached one
    // half.
    EXPECT_NEAR(system.Particles()[0].CurrentColor().a, 0.5f, 1e-3f);
    system.Update(0.2f);
    EXPECT_EQ(system.Count(), 0u);
}

TEST(ParticleSystem, EmissionStopsAtCapacity) {
    ParticleSystem system(1, 70);
    system.Emit(StillBurst());
    system.Emit(StillBurst());
    // The second burst is cut short, not refused: 50 fit, then 20 of the next 50.
    EXPECT_EQ(system.Count(), 70u);
    system.Clear();
    EXPECT_EQ(system.Count(), 0u);
}

TEST(ParticleSystem, SizeGoesFromStartToEnd) {
    Particle p;
    p.lifetime = 2.0f;
    p.startSize = 1.0f;
    p.endSize = 0.0f;
    p.age = 0.5f;
    EXPECT_FLOAT_EQ(p.Size(), 0.75f);
    p.age = 5.0f;
    // Age is past the lifetime of 2, so the progress has to be clamped; unclamped, the size would
    // be -1.5.
    EXPECT_FLOAT_EQ(p.Size(), 0.0f);
}

}  // namespace
}  // namespace engine::render
