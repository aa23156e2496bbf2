/*
 * Follows a throw from the announced bar power to the announced coins. Raising the bar event makes
 * the ball pick a hoop, a trail and a coin amount at once, leave the hand and fly to the hoop's
 * aim point, where the hoop's effects light up and the coins are reported. The fixture rebuilds
 * the whole scene for each case, because a throw changes the ball, hoops and trails. Both events
 * and the game manager instance are static and outlive a scene, so the fixture clears its hold on
 * them when it ends.
 */
#include "ball/thrown_ball_controller.h"

#include <cmath>

#include "ball/end_hoop.h"
#include "ball/timing_bar_controller.h"
#include "camera/follow_player.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "level/game_manager.h"
#include "support/scene_fixture.h"

namespace {

/// A held ball, nine bonus hoops with lowered meshes and unlit effects, two trails, and a camera
/// rig known to a game manager. Frames are one physics step each.
class ThrowTest : public testing_support::SceneFixture {
protected:
    // The x of 1.5 is deliberately off the plane x = 0, so a ball found at x = 0 after the throw
    // must have been moved there.
    static constexpr glm::vec3 kHeldAt{1.5f, 3.0f, 60.0f};
    static constexpr float kHoopMeshY = -2.0f;

    // The instance is reset first so that no manager from an earlier test is still registered when
    // the level is built.
    ThrowTest() : physics(world) {
        game::GameManager::Instance.Reset();
        game::ThrownBallController::OnEndDunk.Add(this, [this](float c) { coins.push_back(c); });
    }
    ~ThrowTest() override {
        // The level is unloaded first, while the physics system, the listener and the manager
        // instance still exist for its objects to use as they go.
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
        game::ThrownBallController::OnEndDunk.Remove(this);
        game::GameManager::Instance.Reset();
    }
    void SetUp() override { NewLevel({0.0f, 1.0f, 70.0f}); }

    /// A new scene whose hoops all aim at `aim`; the ball flies at 5 units/s under gravity 10.
    void NewLevel(glm::vec3 aim) {
        // Loading replaces the previous scene, so pointers kept from before this call are stale;
        // the fixture's own are all reassigned below.
        world.LoadSceneNow("Throw", [](engine::Scene&) {});
        coins.clear();
        rig = &Add<game::FollowPlayer>(Make("CameraRig"));
        rig->GetTransform().SetPosition({0.0f, 6.0f, 52.0f});
        Add<game::GameManager>(Make("GameManager"));

        // The parent exists so that a test can see the ball leave it. The ball's position is set
        // in world space, so the hand's place does not shift it.
        engine::GameObject& hand = Make("Hand");
        hand.GetTransform().SetPosition({1.0f, 2.0f, 59.0f});
        engine::GameObject& ballObject = Make("Ball", &hand);
        ballObject.GetTransform().SetPosition(kHeldAt);
        auto& shape = Add<engine::SphereCollider>(ballObject);
        shape.m_Radius = 0.3f;
        shape.m_IsTrigger = true;
        // Disabled, trigger and kinematic is the held state; the camera test checks that all three
        // are reversed on arrival.
        shape.SetEnabled(false);
        auto& body = Add<engine::Rigidbody>(ballObject);
        body.m_IsKinematic = true;
        body.m_UseGravity = false;
        body.m_Mass = 0.6f;
        ball = &Add<game::ThrownBallController>(ballObject);
        ball->m_Gravity = 10.0f;
        ball->m_ThrowSpeed = 5.0f;

        engine::GameObject& field = Make("EndField");
        hoops.clear();
        for (int i = 0; i < 9; ++i) {
            engine::GameObject& o = Make("Hoop" + std::to_string(i), &field);
            auto& hoop = Add<game::EndHoop>(o);
            engine::GameObject& mesh = Make("Mesh", &o);
            mesh.GetTransform().SetLocalPosition({0.0f, kHoopMeshY, 0.0f});
            hoop.m_HoopMesh = &mesh.GetTransform();
            // Sharing one aim point gives every hoop the same flight, so only the meshes, effects
            // and coins tell which one was chosen.
            engine::GameObject& aimPoint = Make("Aim", &o);
            aimPoint.GetTransform().SetPosition(aim);
            hoop.m_HoopPos = &aimPoint.GetTransform();
            hoop.m_DunkParticle = &Inactive("Dunk", o);
            hoop.m_CoinParticle = &Inactive("Coins", o);
            // The order of insertion matters: the tests use index i of this list as the hoop
            // number.
            ball->m_EndHoops.emplace_back(&hoop);
            hoops.push_back(&hoop);
        }
        // Medium must come before strong, since the power table uses these positions as trail
        // numbers.
        tails = {&Inactive("TailMedium", ballObject), &Inactive("TailStrong", ballObject)};
        for (engine::GameObject* tail : tails)
            ball->m_Tails.emplace_back(tail);
        Frames(1);  // the ball finds its body and collider before its first frame
    }
    engine::GameObject& Inactive(std::string name, engine::GameObject& parent) {
        engine::GameObject& o = Make(std::move(name), &parent);
        o.SetActive(false);
        return o;
    }
    // Reaches the ball through the static event, with no timing bar in the scene. The ball reacts
    // inside the call, so tests can check trails and parent before running a frame.
    static void Power(float p) { game::TimingBarController::OnBarSet.Raise(p); }
    /// Physics steps until the coins are announced; -1 when they never are.
    int StepsUntilDunk(int limit = 400) {
        // A frame is run before the first look, so coins already announced before the call still
        // give 1, never 0.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!coins.empty()) return i;
        }
        return -1;
    }
    engine::Transform& Ball() { return ball->GetTransform(); }
    bool Lit(const game::EndHoop& h) { return h.m_DunkParticle->ActiveSelf(); }

    engine::PhysicsSystem physics;
    game::FollowPlayer* rig = nullptr;
    game::ThrownBallController* ball = nullptr;
    std::vector<game::EndHoop*> hoops;
    std::vector<engine::GameObject*> tails;
    std::vector<float> coins;
};

TEST_F(ThrowTest, PowerChoosesTheHoopTheTrailAndTheCoinsAtEveryBoundary) {
    // The values double as indexes into the trail list; -1 equals no index, so with None both
    // trails are expected to be off.
    enum Trail { None = -1, Medium = 0, Strong = 1 };
    struct Case {
        float power;
        int hoop;
        Trail trail;
        float coins;
    };
    // Gives the largest float under a limit, which pins each limit as belonging to the upper
    // range.
    const auto below = [](float f) { return std::nextafter(f, 0.0f); };
    // Hoop, trail and coins do not change together: 0.2 doubles the coins but keeps hoop 0, and
    // 1.0 raises 90 to 100 while staying on hoop 8.
    const std::vector<Case> cases = {
        {0.0f, 0, None, 10},          {below(0.1f), 0, None, 10},    {0.1f, 0, None, 10},
        {below(0.2f), 0, None, 10},   {0.2f, 0, None, 20},           {0.25f, 0, None, 20},
        {below(0.3f), 0, None, 20},   {0.3f, 1, None, 30},           {below(0.4f), 1, None, 30},
        {0.4f, 2, Medium, 40},        {below(0.5f), 2, Medium, 40},  {0.5f, 3, Medium, 50},
        {0.6f, 4, Medium, 60},        {below(0.7f), 4, Medium, 60},  {0.7f, 5, Medium, 70},
        {below(0.8f), 5, Medium, 70}, {0.8f, 6, Strong, 80},         {below(0.9f), 6, Strong, 80},
        {0.9f, 7, Strong, 90},        {below(0.99f), 7, Strong, 90}, {0.99f, 8, Strong, 90},
        {below(1.0f), 8, Strong, 90}, {1.0f, 8, Strong, 100},
    };
    for (const Case& c : cases) {
        // Hexadecimal output keeps a limit and its nearest neighbour distinguishable; in short
        // decimal form both would print alike.
        SCOPED_TRACE(testing::Message() << "power " << std::hexfloat << c.power);
        // One unit of travel at 5 units/s takes 0.2 s, or 10 steps, so the ball is still flying
        // after the three frames below.
        NewLevel({0.0f, 1.0f, 61.0f});
        Power(c.power);
        for (int t = 0; t < 2; ++t)
            EXPECT_EQ(tails[t]->ActiveSelf(), t == c.trail) << "trail " << t;
        Frames(3);
        for (int h = 0; h < 9; ++h)  // only the target rises
            EXPECT_EQ(hoops[h]->m_HoopMesh->LocalPosition().y > kHoopMeshY, h == c.hoop) << h;
        ASSERT_GT(StepsUntilDunk(), 0);
        // Comparing the whole list also proves that the coins were announced exactly once.
        EXPECT_EQ(coins, std::vector<float>{c.coins});
        for (int h = 0; h < 9; ++h)
            EXPECT_EQ(Lit(*hoops[h]), h == c.hoop) << "effects of hoop " << h;
        EXPECT_FALSE(tails[0]->ActiveSelf() || tails[1]->ActiveSelf());  // all off on arrival
    }
}

TEST_F(ThrowTest, FlightArrivesAtTheAimPointsHeightAfterTheFlightTimeInThePlaneXZero) {
    // From height 3 to 1 over 10 units at 5 units/s: 2 s, or 100 steps of 0.02 s.
    struct Case {
        const char* name;
        float gravity, aimX;
    };
    for (const Case c :
         {Case{"gravity 10", 10.0f, 0.0f}, Case{"aim point's x ignored", 10.0f, 4.0f},
          Case{"no gravity", 0.0f, -3.0f}}) {
        SCOPED_TRACE(c.name);
        NewLevel({c.aimX, 1.0f, 70.0f});
        ball->m_Gravity = c.gravity;
        Power(0.5f);
        EXPECT_EQ(Ball().Parent(), nullptr);
        float highest = 0.0f;
        int steps = 0;
        // The cap is twice the expected 100 steps, so a ball that never arrives fails the checks
        // below instead of looping forever.
        while (coins.empty() && steps < 200) {
            const glm::vec3 p = Ball().Position();
            EXPECT_EQ(p.x, 0.0f);
            highest = std::max(highest, p.y);
            if (c.gravity == 0.0f) {  // a straight line from the start to the aim point's height
                // The line drops 2 units over 10 of travel: at z = 65 the ball should be at y = 2.
                EXPECT_NEAR(p.y, 3.0f - 2.0f * (p.z - kHeldAt.z) / 10.0f, 1e-4f) << p.z;
            }
            Frames(1);
            ++steps;
        }
        EXPECT_NEAR(steps, 100, 1);
        // One step covers 5 * 0.02 = 0.1 units, so the arrival can miss the aim point by up to
        // that much.
        EXPECT_NEAR(Ball().Position().z, 70.0f, 0.1f + 1e-3f);
        EXPECT_LE(Ball().Position().y, 1.0f);
        // Launched upward at 9 units/s under 10: the apex is about 3 + 81/20.
        if (c.gravity > 0.0f) {
            // The launch speed follows from 3 + 2v - 20 = 1, so v = 9. The tolerance allows for
            // sampling the height once per step.
            EXPECT_NEAR(highest, 7.05f, 0.1f);
        }
        EXPECT_EQ(coins, std::vector<float>{50});
    }
}

TEST_F(ThrowTest, AnAimPointAtOrAboveTheBallArrivesAtOnceWithoutAFlight) {
    // Covers both sides of the condition: an aim point level with the ball, and one above it.
    for (float aimY : {kHeldAt.y, 5.0f}) {
        NewLevel({0.0f, aimY, 70.0f});
        Power(0.35f);
        // No frame has run since the power was raised, so the arrival must have happened inside
        // that call.
        EXPECT_EQ(coins, std::vector<float>{30}) << aimY;
        EXPECT_EQ(Ball().Position(), glm::vec3(0.0f, kHeldAt.y, kHeldAt.z));
        EXPECT_TRUE(Lit(*hoops[1]));
    }
}

TEST_F(ThrowTest, CameraRigFollowsTheBallOnYAndZThenStopsWhenItArrivesAndTheBallFalls) {
    NewLevel({0.0f, 1.0f, 62.0f});
    Power(0.95f);
    EXPECT_EQ(rig->FollowTarget(), &Ball());
    EXPECT_TRUE(rig->CanFollow());
    // Measured after the throw, when the ball is already at x = 0: (0, 6, 52) minus (0, 3, 60)
    // gives (0, 3, -8).
    const glm::vec3 offset = rig->GetTransform().Position() - Ball().Position();
    for (int i = 0; i < 5; ++i) {
        // The rig steps before the physics step and the ball after it: one step behind.
        const glm::vec3 ballBefore = Ball().Position();
        Frames(1);
        // The follow checks only hold in flight. Two units of travel take 20 steps, so five frames
        // should end well before the arrival.
        ASSERT_TRUE(coins.empty());
        const glm::vec3 rigAt = rig->GetTransform().Position();
        EXPECT_NEAR(rigAt.y, ballBefore.y + offset.y, 1e-4f);
        EXPECT_NEAR(rigAt.z, ballBefore.z + offset.z, 1e-4f);
        EXPECT_EQ(rigAt.x, 0.0f);  // x stays where it was
    }

    ASSERT_GT(StepsUntilDunk(), 0);
    EXPECT_FALSE(rig->CanFollow());
    auto* body = ball->GetGameObject().GetComponent<engine::Rigidbody>();
    auto* shape = ball->GetGameObject().GetComponent<engine::SphereCollider>();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(shape->IsEnabled());
    EXPECT_FALSE(shape->m_IsTrigger);
    Frames(1);
    // Pushed down and back: (0, -500, -250) N over one step on 0.6 kg, plus gravity.
    EXPECT_LT(body->Velocity().y, -15.0f);
    // In numbers, 250 / 0.6 * 0.02 is about 8.3 units/s backward and 500 / 0.6 * 0.02 about 16.7
    // downward; gravity adds only to the downward part.
    EXPECT_LT(body->Velocity().z, -8.0f);
}

TEST_F(ThrowTest, AHoopWithoutAMeshIsStillATarget) {
    NewLevel({0.0f, 1.0f, 62.0f});
    // The mesh is cleared on hoop 3 because a power of 0.55 selects it; any other hoop would leave
    // the case untested.
    hoops[3]->m_HoopMesh = nullptr;
    Power(0.55f);
    ASSERT_GT(StepsUntilDunk(), 0);
    EXPECT_EQ(coins, std::vector<float>{50});
    EXPECT_TRUE(Lit(*hoops[3]));
}

}  // namespace
