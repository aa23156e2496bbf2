/*
 * Drives carried balls into a hoop through the simulated world and checks what the contact sets
 * off: the dunk event with its point, the swap from whole to broken model, the blast on the loose
 * pieces and the falling ball's own pushes. Some tests move a ball into the hoop and so cover the
 * tag check and the contact; others call Dunk directly to look at its effects alone. Expected
 * speeds are worked out as force times step over mass, so they depend on the fixture's step length
 * and the masses given here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "ball/hoop_fixture.h"
#include "engine/log/log.h"
#include "engine/random/random.h"

namespace ball_test {
namespace {

/// Counts a ball's dunks and remembers where they were.
struct DunkLog {
    // The log's own address is the subscription key and the handler writes through it, so the log
    // must stay where it is while subscribed.
    explicit DunkLog(game::BasketballCollider& ball) : m_Ball(&ball) {
        ball.OnDunk.Add(this, [this](glm::vec3 p) { points.push_back(p); });
    }
    // Unsubscribes before `points` goes away, since a later dunk would write into a dead vector.
    // The ball has to outlive the log for this call.
    ~DunkLog() {
        if (m_Ball) m_Ball->OnDunk.Remove(this);
    }
    std::vector<glm::vec3> points;

private:
    game::BasketballCollider* m_Ball;
};

// The ASSERT on the collider list keeps the loop from passing on an empty list. It returns from
// this helper alone, so the calling test carries on after a failure.
void ExpectBroken(const Hoop& h) {
    EXPECT_FALSE(h.mesh->ActiveSelf());
    EXPECT_TRUE(h.broken->ActiveSelf());
    EXPECT_FALSE(h.wall->ActiveSelf());
    EXPECT_TRUE(h.effect->ActiveSelf());
    EXPECT_TRUE(h.fallingBall->GetGameObject().ActiveSelf());
    ASSERT_FALSE(h.hoop->Colliders().empty());
    for (const auto& c : h.hoop->Colliders())
        EXPECT_FALSE(c->IsEnabled());
}

enum class Second { SameBallAgain, OtherRunnersBall, BothBallsInOneStep };

struct BreakCase {
    const char* name;
    Second second;
};

class HoopBreaksOnceTest : public HoopFixture, public ::testing::WithParamInterface<BreakCase> {};

// Exactly one dunk and one blast may come out of each case, and the first ball must own the dunk.
// BallB starts level with BallA for a shared step, or 4 units behind; 60 moves of 0.25 then take
// it from z = -4 to 11, well past the hoop at 5.
TEST_P(HoopBreaksOnceTest, WhicheverBallComesNext) {
    const Hoop h = MakeHoop({0, 1, 5});
    engine::Rigidbody& piece = Piece(*h.broken, "Piece", {1, 2, 5});
    auto& first = CarriedBall("BallA", {-0.6f, 1, 0});
    auto& second = CarriedBall(
        "BallB", {0.6f, 1, GetParam().second == Second::BothBallsInOneStep ? 0.0f : -4.0f});
    DunkLog firstLog(first), secondLog(second);
    Frames(1);

    switch (GetParam().second) {
        case Second::SameBallAgain:
            Carry({&first}, {0, 0, 0.25f}, 40);
            // Back to the start, so the second carry crosses the hoop's place again after it has
            // broken.
            first.GetTransform().SetPosition({-0.6f, 1, 0});
            Carry({&first}, {0, 0, 0.25f}, 40);
            break;
        case Second::OtherRunnersBall:
        case Second::BothBallsInOneStep:
            Carry({&first, &second}, {0, 0, 0.25f}, 60);
            break;
    }

    EXPECT_EQ(firstLog.points.size() + secondLog.points.size(), 1u);
    EXPECT_EQ(firstLog.points.size(), 1u) << "the ball that came first dunks";
    ExpectBroken(h);
    // One blast: the piece one unit to the side moves at 500 * 0.02 / 1, not twice that.
    EXPECT_NEAR(piece.Velocity().x, 10.0f, 0.05f);
}

// The name function gives readable test suffixes; GoogleTest needs them unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Balls, HoopBreaksOnceTest,
                         ::testing::Values(BreakCase{"SameBallAgain", Second::SameBallAgain},
                                           BreakCase{"OtherRunnersBall", Second::OtherRunnersBall},
                                           BreakCase{"BothBallsInOneStep",
                                                     Second::BothBallsInOneStep}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(HoopFixture, DunkIsRaisedBeforeTheHoopBreaksAndAHiddenBallStillBreaksIt) {
    const Hoop h = MakeHoop({0, 1, 5});
    auto& ball = CarriedBall("Ball", {0, 1, 0});
    bool meshUpAtDunk = false;
    glm::vec3 ballAtDunk{0.0f};
    glm::vec3 point{0.0f};
    int dunks = 0;
    // The handler records the mesh state while the event is running, which is how the order of
    // event and break is seen. Hiding the ball here proves the break doesn't depend on the ball
    // staying active.
    ball.OnDunk.Add(this, [&](glm::vec3 p) {
        ++dunks;
        point = p;
        meshUpAtDunk = h.mesh->ActiveSelf();
        ballAtDunk = ball.GetTransform().Position();
        // What the runner does: hide the carried ball until it gets a new one.
        ball.GetGameObject().SetActive(false);
    });
    Frames(1);
    Carry({&ball}, {0, 0, 0.25f}, 40);

    EXPECT_EQ(dunks, 1);
    EXPECT_TRUE(meshUpAtDunk);
    ExpectBroken(h);
    // On the ball's surface, on the side facing the hoop's origin.
    const glm::vec3 toHoop = glm::normalize(glm::vec3(0, 1, 5) - ballAtDunk);
    // Ball and hoop share x = 0 and y = 1, so before the hoop the direction is (0, 0, 1): a ball
    // at z = 4.5 would give the point z = 5.
    EXPECT_NEAR(glm::distance(point, ballAtDunk + 0.5f * toHoop), 0.0f, 1e-3f);
}

TEST_F(HoopFixture, HoopOriginInsideTheBallIsTheDunkPoint) {
    const Hoop h = MakeHoop({0, 1, 5});
    auto& ball = CarriedBall("Ball", {0, 1, 0});
    DunkLog log(ball);
    Frames(1);
    // Put the ball straight onto the hoop: its origin is inside the ball.
    ball.GetTransform().SetPosition({0.2f, 1.1f, 5.0f});
    Frames(2);
    ASSERT_EQ(log.points.size(), 1u);
    // The origin is sqrt(0.2² + 0.1²) = 0.22 from the ball's centre, less than its 0.5 radius, so
    // the point is the origin itself and not one on the surface.
    EXPECT_NEAR(glm::distance(log.points[0], glm::vec3(0, 1, 5)), 0.0f, 1e-4f);
    ExpectBroken(h);
}

// The hoop component is still there; losing the tag alone must stop both the event and the break.
TEST_F(HoopFixture, UntaggedColliderBreaksNothing) {
    const Hoop h = MakeHoop({0, 1, 5});
    h.hoop->GetGameObject().SetTag("Untagged");
    auto& ball = CarriedBall("Ball", {0, 1, 0});
    DunkLog log(ball);
    Frames(1);
    Carry({&ball}, {0, 0, 0.25f}, 40);
    EXPECT_TRUE(log.points.empty());
    EXPECT_TRUE(h.mesh->ActiveSelf());
    EXPECT_FALSE(h.broken->ActiveSelf());
    EXPECT_TRUE(h.hoop->Colliders().front()->IsEnabled());
}

TEST_F(HoopFixture, TaggedColliderWithoutAHoopStillDunksAndSaysSo) {
    engine::LogCapture capture;
    engine::GameObject& post = Make("Post");
    post.SetTag("Hoop");
    post.GetTransform().SetPosition({0, 1, 5});
    Add<engine::BoxCollider>(post).m_Size = {3.0f, 2.0f, 0.2f};
    auto& ball = CarriedBall("Ball", {0, 1, 0});
    DunkLog log(ball);
    Frames(1);
    Carry({&ball}, {0, 0, 0.25f}, 40);
    EXPECT_EQ(log.points.size(), 1u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'Post' is tagged Hoop"));
}

TEST_F(HoopFixture, BlastPushesPiecesByTheirOffsetAndSpinsThem) {
    const Hoop h = MakeHoop({0, 1, 5});
    const glm::vec3 c = h.centre->GetTransform().Position();
    // Offsets from the centre decide the push: Far gets (0, 2, -1) * 500 * 0.02 / 2 = (0, 10, -5).
    // It is pushed at distance 2.24 while Outside at 3.5 is not.
    engine::Rigidbody& nearPiece = Piece(*h.broken, "Near", c + glm::vec3(1, 0, 0));
    engine::Rigidbody& farPiece = Piece(*h.broken, "Far", c + glm::vec3(0, 2, -1), 2.0f);
    engine::Rigidbody& centrePiece = Piece(*h.broken, "Centre", c);
    engine::Rigidbody& doublePiece = Piece(*h.broken, "Double", c + glm::vec3(-1, 0, 0));
    Add<engine::SphereCollider>(doublePiece.GetGameObject()).m_Radius = 0.1f;
    engine::Rigidbody& otherLayer =
        Piece(*h.broken, "OtherLayer", c + glm::vec3(0, 0, 1), 1.0f, kOtherLayer);
    engine::Rigidbody& outside = Piece(*h.broken, "Outside", c + glm::vec3(0, 0, 3.5f));
    engine::GameObject& noBody = Make("NoBody", h.broken);
    noBody.SetLayer(kPieceLayer);
    noBody.GetTransform().SetPosition(c + glm::vec3(0, -1, 0));
    Add<engine::SphereCollider>(noBody).m_Radius = 0.1f;
    Frames(1);

    // Seeded after the first frame and just before the dunk, so both generators start from the
    // same state.
    world.GetRandom().Seed(42);
    engine::Random expected(42);
    std::vector<glm::vec2> spins;
    // Near, Far, Centre, then Double once per collider; nothing else draws.
    for (int i = 0; i < 5; ++i) {
        // Two statements fix the order of the draws; as arguments of one call they could be
        // evaluated either way round.
        const float r1 = expected.Range(-1.0f, 1.0f);
        const float r2 = expected.Range(-1.0f, 1.0f);
        spins.emplace_back(r1, r2);
    }
    h.hoop->Dunk({0, 0, 0});
    // Equal next values mean both generators have advanced equally, so NoBody, OtherLayer and
    // Outside drew nothing.
    EXPECT_EQ(world.GetRandom().NextU32(), expected.NextU32()) << "two draws per pushed collider";
    Frames(1);

    // Velocity change = (p - c) * 500 * step / mass.
    EXPECT_NEAR(glm::distance(nearPiece.Velocity(), glm::vec3(10, 0, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(glm::distance(farPiece.Velocity(), glm::vec3(0, 10, -5)), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(centrePiece.Velocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(doublePiece.Velocity(), glm::vec3(-20, 0, 0)), 0.0f, 0.1f);
    for (engine::Rigidbody* pushed : {&nearPiece, &farPiece, &centrePiece, &doublePiece})
        EXPECT_FALSE(pushed->IsKinematic()) << pushed->GetGameObject().Name();
    EXPECT_TRUE(otherLayer.IsKinematic());
    EXPECT_TRUE(outside.IsKinematic());

    // The spin is about an axis in the x-y plane, in the drawn proportions (a sphere's inertia
    // is the same about every axis).
    // Each piece spins about an axis in the x-y plane in the proportions of one drawn pair
    // (a sphere's inertia is the same about every axis); the pair order follows the query's.
    auto parallel = [](glm::vec3 w, glm::vec2 torque) {
        const float scale = glm::length(w) * glm::length(torque);
        // Parallel means a cross product near zero and a positive dot product. The strict
        // comparisons also reject a piece that doesn't spin at all.
        return std::abs(w.z) < 1e-3f * glm::length(w) &&
               std::abs(w.x * torque.y - w.y * torque.x) < 1e-3f * scale &&
               glm::dot(glm::vec2(w.x, w.y), torque) > 0.0f;
    };
    std::vector<bool> used(spins.size(), false);
    // Each single piece claims one unused pair, leaving two for Double, whose torques add up on
    // its one body.
    for (engine::Rigidbody* single : {&nearPiece, &farPiece, &centrePiece}) {
        int match = -1;
        for (std::size_t i = 0; i < spins.size(); ++i)
            if (!used[i] && parallel(single->AngularVelocity(), spins[i])) match = int(i);
        ASSERT_GE(match, 0) << single->GetGameObject().Name() << " spins about no drawn axis";
        used[match] = true;
    }
    // The piece with two colliders got the other two pairs, one per collider.
    glm::vec2 both{0.0f};
    for (std::size_t i = 0; i < spins.size(); ++i)
        if (!used[i]) both += spins[i];
    EXPECT_TRUE(parallel(doublePiece.AngularVelocity(), both));
}

TEST_F(HoopFixture, TheBrokenModelIsSwitchedOffItsDebrisTimeAfterTheDunk) {
    struct Case {
        float debrisSeconds;
        bool brokenAt2s, brokenAt4s;
    };
    // Three seconds leaves the model on at 2 s and off by 4 s; zero means it is never switched off
    // within the test.
    for (const Case c : {Case{3.0f, true, false}, Case{0.0f, true, true}}) {
        SCOPED_TRACE(c.debrisSeconds);
        const Hoop h = MakeHoop({0, 1, 5}, "Hoop" + std::to_string(c.debrisSeconds));
        h.hoop->m_DebrisSeconds = c.debrisSeconds;
        Frames(1);
        h.hoop->Dunk({0, 0, 0});
        Frames(120);
        EXPECT_EQ(h.broken->ActiveSelf(), c.brokenAt2s);
        Frames(120);
        EXPECT_EQ(h.broken->ActiveSelf(), c.brokenAt4s);
    }
}

TEST_F(HoopFixture, FallingBallIsPushedDownThenBouncesBackOnlyOnItsFirstHit) {
    Floor();
    const Hoop h = MakeHoop({0, 1, 5});
    Frames(1);
    h.hoop->Dunk({0, 0, 0});
    engine::Rigidbody& body = *h.fallingBall->Body();
    ASSERT_NE(&body, nullptr);
    EXPECT_TRUE(h.fallingBall->m_FirstHit);
    Frames(1);
    // 200 N down on 0.5 kg for one step, plus gravity.
    EXPECT_NEAR(body.Velocity().y, -200.0f * kStep / 0.5f - 9.81f * kStep, 0.05f);
    EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-4f);

    int frames = 0;
    // The frame limit ends the loop if the ball never lands, and the ASSERT after it then reports
    // that.
    while (h.fallingBall->m_FirstHit && frames++ < 100)
        Frames(1);
    ASSERT_FALSE(h.fallingBall->m_FirstHit) << "never hit the floor";
    Frames(1);
    // Backward: 100 N on 0.5 kg for one step (the floor's friction may take a little).
    const float backward = body.Velocity().z;
    // With a 0.02 s step the full push is 100 * 0.02 / 0.5 = 4, so the speed must lie between -4.2
    // and -3.2.
    EXPECT_LT(backward, -0.8f * 100.0f * kStep / 0.5f);
    EXPECT_GT(backward, -1.05f * 100.0f * kStep / 0.5f);

    // Later bounces are plain physics: nothing pushes it backward again.
    float fastest = backward;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        fastest = std::min(fastest, body.Velocity().z);
    }
    // A second push would take the lowest z velocity to roughly twice the first.
    EXPECT_GE(fastest, backward - 1e-3f);
}

}  // namespace
}  // namespace ball_test
