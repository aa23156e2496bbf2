/*
 * Exercises a coin pickup from touch to landing, driving real colliders through simulated frames.
 * The fixture builds a started game with a player, a coin and a particle effect parked under the
 * coin; the tests then move kinematic boxes into the coin and read the level's coin count, the
 * haptic pulses and the coin's transform. A touch by a collider tagged Player counts one coin,
 * frees the effect and starts a timed flight that shrinks the coin and ends by switching it off.
 * Later touches, a foreign tag and the loss of the script in flight are checked against that
 * course.
 */
#include "runners/coin_script.h"

#include "runner_fixture.h"
#include "runners/player_controller.h"

namespace runners_test {
namespace {

constexpr float kFlight = 0.5f;

class CoinTest : public RunnerFixture {
protected:
    CoinTest() {
        manager = &MakeManager(GameState::Started);
        player = &Toucher("Player", {0, 1, -5}, "Player");
        manager->Player = &Add<game::PlayerController>(*player);

        coin = &Make("Coin");
        // The coin stays switched off until its trigger, flight time and effect are in place, so
        // the script first becomes active with its fields complete.
        coin->SetActive(false);
        coin->GetTransform().SetPosition(kCoinAt);
        auto& trigger = Add<engine::SphereCollider>(*coin);
        trigger.m_Radius = 0.5f;
        trigger.m_IsTrigger = true;
        script = &Add<game::CoinScript>(*coin);
        script->m_CollectSpeed = kFlight;
        effect = &Make("Effect", coin);
        effect->SetActive(false);
        script->Particle = effect;
        coin->SetActive(true);
        Frames(1);
    }

    /// A kinematic box that touches what it is moved into.
    engine::GameObject& Toucher(const char* name, glm::vec3 at, const char* tag) {
        engine::GameObject& o = Make(name);
        o.SetTag(tag);
        o.GetTransform().SetPosition(at);
        Add<engine::BoxCollider>(o).m_Size = {1, 2, 1};
        Add<engine::Rigidbody>(o).m_IsKinematic = true;
        return o;
    }
    // Setting the position alone reports no touch; the frames after it let physics notice the
    // overlap and deliver it.
    void MoveInto(engine::GameObject& o, glm::vec3 at) {
        o.GetTransform().SetPosition(at);
        Frames(2);
    }

    static constexpr glm::vec3 kCoinAt{0, 1, 10};
    game::GameManager* manager = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* coin = nullptr;
    engine::GameObject* effect = nullptr;
    game::CoinScript* script = nullptr;
};

TEST_F(CoinTest, APlayerTouchEarnsACoinFreesTheEffectAndFliesToWhereThePlayerWas) {
    // Half a unit past the coin, so that landing at the touch point can be told from never having
    // moved.
    MoveInto(*player, kCoinAt + glm::vec3(0, 0, 0.5f));
    const glm::vec3 touchedAt = player->GetTransform().Position();
    EXPECT_EQ(manager->m_LevelCoin, 1);
    EXPECT_EQ(Pulses(HapticKind::RigidImpact), 1);
    EXPECT_EQ(effect->GetTransform().Parent(), nullptr);
    EXPECT_TRUE(effect->ActiveSelf());
    ExpectNear(effect->GetTransform().Position(), kCoinAt);

    // The player moves on; the coin still lands where it was touched.
    player->GetTransform().SetPosition({0, 1, 30});
    Seconds(kFlight / 2);
    EXPECT_TRUE(coin->ActiveInHierarchy());
    const glm::vec3 halfway = coin->GetTransform().LocalScale();
    EXPECT_GT(halfway.x, 0.0f);
    EXPECT_LT(halfway.x, 1.0f);

    // The extra 0.04 s is two frames of 0.02 s, enough for the flight's last step and the
    // switch-off after it.
    Seconds(kFlight / 2 + 0.04);
    EXPECT_FALSE(coin->ActiveSelf());
    ExpectNear(coin->GetTransform().Position(), touchedAt);
    ExpectNear(coin->GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(effect->ActiveSelf()) << "the freed effect stays behind";
    EXPECT_EQ(manager->m_LevelCoin, 1);
}

TEST_F(CoinTest, AnUntaggedColliderTakesNothing) {
    // Built by the same helper as the player, so the tag is what makes the difference here.
    engine::GameObject& other = Toucher("Crate", {5, 1, 0}, "Untagged");
    MoveInto(other, kCoinAt);
    Seconds(kFlight + 0.1);
    EXPECT_EQ(manager->m_LevelCoin, 0);
    EXPECT_TRUE(feltHaptics->Pulses().empty());
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_FALSE(effect->ActiveSelf());
}

TEST_F(CoinTest, TouchedAgainWhileFlyingTheCoinIsStillWorthOne) {
    MoveInto(*player, kCoinAt);
    const glm::vec3 target = player->GetTransform().Position();
    // A second tagged collider meets the coin in flight, and the player leaves and comes back.
    engine::GameObject& second = Toucher("PlayerBall", {5, 1, 0}, "Player");
    // Each move lasts two frames, so these three take 0.12 s of the 0.5 s flight and the coin is
    // still under way at every touch.
    MoveInto(second, coin->GetTransform().Position());
    MoveInto(*player, {0, 1, -20});
    MoveInto(*player, coin->GetTransform().Position());

    EXPECT_EQ(manager->m_LevelCoin, 1);
    EXPECT_EQ(Pulses(HapticKind::RigidImpact), 1);
    Seconds(kFlight);
    EXPECT_FALSE(coin->ActiveSelf());
    ExpectNear(coin->GetTransform().Position(), target);
}

TEST_F(CoinTest, ACoinScriptDestroyedInFlightLeavesTheCoinWhereItStopped) {
    MoveInto(*player, kCoinAt);
    // Just the component goes; the coin object must outlive it to show where it stopped.
    scene().Destroy(*script);
    Frames(1);
    const glm::vec3 stopped = coin->GetTransform().Position();
    Seconds(kFlight * 2);
    // No flight goes on to call back into the destroyed component.
    EXPECT_TRUE(coin->ActiveSelf());
    ExpectNear(coin->GetTransform().Position(), stopped);
}

TEST_F(CoinTest, ATaggedColliderOfAnotherObjectSendsTheCoinToTheManagersPlayer) {
    // The real player stays at z = -5 while the ball touches the coin at z = 10, so the landing
    // place shows which of the two the coin flies to.
    engine::GameObject& ball = Toucher("CarriedBall", {5, 1, 0}, "Player");
    MoveInto(ball, kCoinAt);
    EXPECT_EQ(manager->m_LevelCoin, 1);
    Seconds(kFlight + 0.04);
    ExpectNear(coin->GetTransform().Position(), player->GetTransform().Position());
}

}  // namespace
}  // namespace runners_test
