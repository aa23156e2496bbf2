/*
 * Computes the runner's poses by formula, with no stored frames. Evaluate picks a Pose function by
 * state index, and that function fills the caller's Pose through a temporary Builder, which first
 * resets the parts. Nothing is remembered between calls, so the result depends on state and time
 * alone and times may come out of order.
 */
#include "engine/present/runner_rig.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/scene/euler.h"

namespace engine {
namespace {

// The values index both kParts and Pose::parts, so a new part needs the same position here and in
// kParts, ahead of kPartCount.
enum Part { Hips, Torso, Head, ArmL, ForearmL, ArmR, ForearmR, LegL, LegR, BallHolder, kPartCount };

constexpr std::array<std::string_view, kPartCount> kParts{
    "Hips", "Torso", "Head", "ArmL", "ForearmL", "ArmR", "ForearmR", "LegL", "LegR", "BallHolder"};

// Evaluate receives these as plain ints. They must stay in step with kStates, or a state's name
// would select another state's pose.
enum State { Idle, IdleNoBall, Jump, ThrowIdle, Cry, Dance, kStateCount };

constexpr std::array<std::string_view, kStateCount> kStates{
    "PlayerIdle", "PlayerIdleNoBall", "PlayerJump", "PlayerThrowIdle", "Cry", "Dance"};

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Swings between -1 and 1, `hertz` full cycles a second, with `phase` in radians. At 0.7 Hz it
// starts from 0 and first peaks after a quarter cycle, about 0.36 s.
float Wave(float seconds, float hertz, float phase = 0.0f) {
    return std::sin(kTau * hertz * seconds + phase);
}

// Angles below follow the transform's Euler order. A limb hangs down its part's -y, so a
// negative x swings it forward (+z); on the left arm (at -x) a negative z lifts it outward, on
// the right arm a positive one. A positive x on the torso or head bends it forward.
class Builder {
public:
    // The reset keeps a part that the new pose does not mention from holding what an earlier state
    // wrote into the same Pose.
    explicit Builder(Pose& pose) : m_Pose(pose) { m_Pose.parts.assign(kPartCount, PartPose{}); }
    Builder& Turn(Part part, float x, float y = 0.0f, float z = 0.0f) {
        m_Pose.parts[part].rotation = EulerToQuat({x, y, z});
        return *this;
    }
    Builder& Move(Part part, glm::vec3 offset) {
        m_Pose.parts[part].offset = offset;
        return *this;
    }
    /// The same turn on both arms (or forearms), mirrored across the body.
    Builder& Arms(Part left, Part right, float x, float y, float z) {
        // With z = 12 the left arm gets -12 and the right arm 12, so both lift outward; a negative
        // z brings both inward.
        Turn(left, x, -y, -z);
        return Turn(right, x, y, z);
    }

private:
    Pose& m_Pose;
};

void PoseIdle(float t, Pose& out) {
    const float breath = Wave(t, 0.7f);
    Builder(out)
        .Move(Torso, {0.0f, 0.012f * breath, 0.0f})
        .Turn(Head, 2.0f * breath)
        .Arms(ArmL, ArmR, -35.0f + 2.0f * breath, 0.0f, 12.0f)
        .Arms(ForearmL, ForearmR, -75.0f, 0.0f, -48.0f)
        .Move(BallHolder, {0.0f, 0.01f * breath, 0.0f});
}

void PoseIdleNoBall(float t, Pose& out) {
    // At the peak of a breath the left arm is at x = 12 and the right at 4, so they swing in
    // opposition while both spread equally. The head turns on its own slower wave, 4 s long.
    const float breath = Wave(t, 0.7f);
    Builder(out)
        .Move(Torso, {0.0f, 0.012f * breath, 0.0f})
        .Turn(Head, 2.0f * breath, 6.0f * Wave(t, 0.25f))
        .Turn(ArmL, 8.0f + 4.0f * breath, 0.0f, -12.0f - 2.0f * breath)
        .Turn(ArmR, 8.0f - 4.0f * breath, 0.0f, 12.0f + 2.0f * breath)
        .Arms(ForearmL, ForearmR, -30.0f, 0.0f, -6.0f);
}

void PoseJump(float t, Pose& out) {
    // The legs scissor on this wave: x is -32 and 14 at kick = 1, then -48 and 30 at kick = -1.
    const float kick = Wave(t, 2.5f);
    Builder(out)
        .Move(Hips, {0.0f, 0.04f, 0.0f})
        .Move(Torso, {0.0f, 0.05f, 0.0f})
        .Turn(Torso, -6.0f)
        .Turn(Head, -10.0f)
        .Arms(ArmL, ArmR, -150.0f + 3.0f * kick, 0.0f, -12.0f)
        .Arms(ForearmL, ForearmR, -5.0f, 0.0f, -6.0f)
        .Turn(LegL, -40.0f + 8.0f * kick)
        .Turn(LegR, 22.0f - 8.0f * kick)
        .Move(BallHolder, {0.0f, 0.82f + 0.02f * kick, -0.12f});
}

void PoseThrowIdle(float t, Pose& out) {
    const float pump = Wave(t, 1.2f);
    Builder(out)
        .Move(Torso, {0.0f, 0.015f * pump, 0.0f})
        .Turn(Torso, -7.0f, -12.0f)
        .Turn(Head, -4.0f, 10.0f)
        .Turn(ArmR, -145.0f + 3.0f * pump, 0.0f, 36.0f)
        .Turn(ForearmR, -115.0f, 0.0f, -30.0f)
        .Turn(ArmL, -110.0f, 0.0f, 16.0f)
        .Turn(ForearmL, -5.0f, 0.0f, -6.0f)
        .Turn(LegL, -12.0f)
        .Turn(LegR, 10.0f)
        .Move(BallHolder, {0.38f, 0.72f + 0.015f * pump, -0.5f});
}

void PoseCry(float t, Pose& out) {
    // Sobs: the body jerks quickly while the hands stay at the face.
    const float sob = Wave(t, 4.5f);
    // Twice the sob's rate, so the head shakes from side to side twice during each sob.
    const float shake = Wave(t, 9.0f);
    Builder(out)
        .Move(Torso, {0.0f, 0.02f * sob, 0.0f})
        .Turn(Torso, 10.0f + 2.0f * sob)
        .Turn(Head, 18.0f + 3.0f * sob, 7.0f * shake, 0.0f)
        .Arms(ArmL, ArmR, -100.0f + 2.0f * shake, 0.0f, 0.0f)
        .Arms(ForearmL, ForearmR, -60.0f, 0.0f, -42.0f)
        .Turn(LegL, 0.0f, 0.0f, -3.0f)
        .Turn(LegR, 0.0f, 0.0f, 3.0f);
}

void PoseDance(float t, Pose& out) {
    // The arms take turns going up: at beat = 1 the left is at -160 and the right at 50, at beat =
    // -1 they are at -50 and 160. The max calls let one leg swing forward in each half cycle while
    // the other stays straight.
    const float beat = Wave(t, 1.6f);
    // The absolute value gives two hops per sway, one toward each side.
    const float bounce = std::abs(Wave(t, 1.6f));
    Builder(out)
        .Move(Hips, {0.1f * beat, 0.07f * bounce, 0.0f})
        .Turn(Hips, 0.0f, 12.0f * beat, -7.0f * beat)
        .Turn(Torso, 0.0f, -8.0f * beat, 10.0f * beat)
        .Turn(Head, -6.0f, 0.0f, -12.0f * beat)
        .Turn(ArmL, 0.0f, 0.0f, -105.0f - 55.0f * beat)
        .Turn(ArmR, 0.0f, 0.0f, 105.0f - 55.0f * beat)
        .Turn(ForearmL, 0.0f, 0.0f, -35.0f * (1.0f + beat))
        .Turn(ForearmR, 0.0f, 0.0f, 35.0f * (1.0f - beat))
        .Turn(LegL, -25.0f * std::max(0.0f, beat), 0.0f, -6.0f)
        .Turn(LegR, -25.0f * std::max(0.0f, -beat), 0.0f, 6.0f);
}

class Runner : public AnimationRig {
public:
    std::string_view Name() const override { return "Runner"; }
    std::span<const std::string_view> Parts() const override { return kParts; }
    std::span<const std::string_view> States() const override { return kStates; }
    void Evaluate(int state, float seconds, Pose& out) const override {
        switch (state) {
            case Idle:
                PoseIdle(seconds, out);
                return;
            case IdleNoBall:
                PoseIdleNoBall(seconds, out);
                return;
            case Jump:
                PoseJump(seconds, out);
                return;
            case ThrowIdle:
                PoseThrowIdle(seconds, out);
                return;
            case Cry:
                PoseCry(seconds, out);
                return;
            case Dance:
                PoseDance(seconds, out);
                return;
            // An index outside the enum still yields kPartCount default parts, so indexing the
            // result by part stays valid.
            default:
                out.parts.assign(kPartCount, PartPose{});
                return;
        }
    }
};

}  // namespace

const AnimationRig& RunnerRig() {
    static const Runner rig;
    return rig;
}

}  // namespace engine
