/*
 * Checks how a runner is thrown when it touches something, first with hand-made collisions and
 * then on a simulated floor. The tables hang a runner without gravity, hand its collision handler
 * a contact, run one physics step and compare the resulting velocity with a force worked out by
 * hand. The throw depends on the runner's lean, on the side of the contact and on the game state,
 * while the hit event is raised before the motion changes. The floor tests let gravity and real
 * contacts drive the same path and compare bounce heights and distance travelled.
 */
#include "runners/collider_hit_reaction.h"

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/euler.h"
#include "runner_fixture.h"

namespace runners_test {
namespace {

// Length of one physics step in seconds; the expected velocities are only right while a frame of
// the fixture runs exactly one step of this length.
constexpr float kStep = 0.02f;
constexpr float kMass = 2.0f;
constexpr float kPower = 10.0f;
// Differs from the race power so that a result shows which of the two was used.
constexpr float kPrePower = 6.0f;

class HitReactionTest : public RunnerFixture {
protected:
    /// A runner hanging in the air (no gravity), turned to `euler`, that has had its first frame.
    game::ColliderHitReaction& FloatingRunner(glm::vec3 euler) {
        engine::GameObject& runner = Runner({0, 5, 0}, "Runner", kMass);
        runner.GetTransform().SetEulerAngles(euler);
        auto* body = runner.GetComponent<engine::Rigidbody>();
        // A 10 N throw changes the speed of 2 kg by just 0.1 in a step, while ordinary gravity of
        // 9.81 would take off about 0.2 and swamp it.
        body->m_UseGravity = false;
        auto* hit = runner.GetComponent<game::ColliderHitReaction>();
        hit->m_BaseJumpPower = kPower;
        hit->m_PreJumpPower = kPrePower;
        Frames(1);
        return *hit;
    }

    /// Tells the runner a collision began at `localPoint` (in its own frame) while it moves and
    /// spins, and returns its velocity after one more physics step.
    glm::vec3 VelocityAfterContact(game::ColliderHitReaction& hit, glm::vec3 localPoint) {
        auto* body = hit.GetComponent<engine::Rigidbody>();
        // Given in the same frame as the contact, so the spin has not yet tilted the runner.
        body->SetVelocity({3, -5, 2});
        body->SetAngularVelocity({40, 90, -30});
        const engine::ContactPoint point{hit.GetTransform().TransformPoint(localPoint)};
        engine::Collision collision;
        collision.gameObject = floor;
        // The span borrows the local point, so the collision is valid only until this function
        // returns.
        collision.contacts = std::span(&point, 1);
        hit.OnCollisionEnter(collision);
        // A force changes the velocity when physics steps, so the result can't be read straight
        // after the handler.
        Frames(1);
        return body->Velocity();
    }

    engine::GameObject* floor = &Make("Obstacle");
};

struct BounceCase {
    friend void PrintTo(const BounceCase& c, std::ostream* os) { *os << c.name; }

    const char* name;
    GameState state;
    glm::vec3 euler;       // the runner's turn, degrees
    // The sign of y picks the direction: below the origin throws up the runner's axis, above it
    // throws down, and zero leaves just the forward bonus. Distance does not count, since y = -0.9
    // gives the same 10 N as y = -1.
    glm::vec3 localPoint;  // where it is touched, in its own frame
    // Share of the throw's backward part that is kept when the runner leans back; forward leans
    // are not scaled by it.
    float behindRatio;
    // In the race this is the power along the runner's up axis, with x dropped, backward z scaled
    // and a bonus of 5 added to z. Leaning back 30 degrees with ratio 0.2: the axis gives y =
    // 8.660 and z = -5, the ratio makes that -1, and the bonus makes it 4. Before the race there
    // is no bonus and the power is 6.
    glm::vec3 force;  // the throw, newtons
};

class BounceTable : public HitReactionTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTable, ThrowsAlongTheRunnersAxisWithTheForwardBonusAndNoSidewaysPart) {
    const BounceCase& c = GetParam();
    MakeManager(c.state);
    game::ColliderHitReaction& hit = FloatingRunner(c.euler);
    hit.m_BehindJumpAllowanceRatio = c.behindRatio;

    // For the upright case the force {0, 10, 5} becomes {0, 0.1, 0.05} after 0.02 s at 2 kg. Any
    // remainder of the initial {3, -5, 2} would dwarf that.
    const glm::vec3 v = VelocityAfterContact(hit, c.localPoint);

    // Velocity is cleared first, so the change is the throw alone: F · step / mass.
    ExpectNear(v, c.force * kStep / kMass, 1e-4f);
    // The runner was spinning at up to 90 about an axis, so a throw has to clear the spin as well.
    ExpectNear(hit.GetComponent<engine::Rigidbody>()->AngularVelocity(), glm::vec3(0.0f), 1e-3f);
}

// cos 30 = 0.8660, sin 30 = 0.5; cos 80 = 0.1736, sin 80 = 0.9848.
INSTANTIATE_TEST_SUITE_P(
    Throws, BounceTable,
    ::testing::Values(
        BounceCase{"Upright", GameState::Started, {0, 0, 0}, {0, -1, 0}, 0.2f, {0, 10, 5}},
        BounceCase{"ContactAwayFromTheAxisStillThrowsUp",
                   GameState::Started,
                   {0, 0, 0},
                   {0.3f, -0.9f, 0.25f},
                   0.2f,
                   {0, 10, 5}},
        BounceCase{
            "LeaningForward", GameState::Started, {30, 0, 0}, {0, -1, 0}, 0.2f, {0, 8.660f, 10}},
        BounceCase{"LeaningBackIsWeakened",
                   GameState::Started,
                   {-30, 0, 0},
                   {0, -1, 0},
                   0.2f,
                   {0, 8.660f, 4}},
        BounceCase{"LeaningBackWithAFullBackwardFactor",
                   GameState::Started,
                   {-30, 0, 0},
                   {0, -1, 0},
                   1.0f,
                   {0, 8.660f, 0}},
        BounceCase{"LeaningFarBackStillGoesForward",
                   GameState::Started,
                   {-80, 0, 0},
                   {0, -1, 0},
                   0.2f,
                   {0, 1.736f, 3.030f}},
        BounceCase{"ContactAboveTheOriginThrowsDown",
                   GameState::Started,
                   {0, 0, 0},
                   {0, 1, 0},
                   0.2f,
                   {0, -10, 5}},
        BounceCase{"ContactAtTheOriginsHeightIsOnlyTheBonus",
                   GameState::Started,
                   {0, 0, 0},
                   {0.5f, 0, 0},
                   0.2f,
                   {0, 0, 5}},
        BounceCase{"TurnedAboutTheVerticalNoSidewaysPush",
                   GameState::Started,
                   {30, 90, 0},
                   {0, -1, 0},
                   0.2f,
                   {0, 8.660f, 5}},
        BounceCase{"RolledAboutTheTrackNoSidewaysPush",
                   GameState::Started,
                   {0, 0, 30},
                   {0, -1, 0},
                   0.2f,
                   {0, 8.660f, 5}},
        BounceCase{"BeforeTheRaceInPlaceWithThePrePower",
                   GameState::PreStart,
                   {0, 0, 0},
                   {0, -1, 0},
                   0.2f,
                   {0, 6, 0}},
        BounceCase{"BeforeTheRaceLeaningHasNoBonus",
                   GameState::PreStart,
                   {30, 0, 0},
                   {0, -1, 0},
                   0.2f,
                   {0, 5.196f, 3}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct FilterCase {
    GameState state;
    bool canJump;
    // Expected result: m_CanJump decides during the race, has no say before it, and cannot bring
    // bounces back once the game has failed, been won or reached the endgame.
    bool bounces;
    friend void PrintTo(const FilterCase& c, std::ostream* os) {
        *os << "state " << static_cast<int>(c.state)
            << (c.canJump ? ", can jump" : ", cannot jump");
    }
};

class FilterTable : public HitReactionTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTable, BouncesOnlyBeforeTheRaceOrInItWhileAllowed) {
    const FilterCase& c = GetParam();
    MakeManager(c.state);
    game::ColliderHitReaction& hit = FloatingRunner({0, 0, 0});
    hit.m_CanJump = c.canJump;
    int raised = 0;
    // The fixture's address is the key under which the handler is removed again. The handler
    // refers to a local counter, so it has to come off before the test ends.
    hit.OnHit.Add(this, [&raised] { ++raised; });

    const glm::vec3 v = VelocityAfterContact(hit, {0, -1, 0});

    EXPECT_EQ(raised, c.bounces ? 1 : 0);
    if (c.bounces)
        EXPECT_GT(v.y, 0.0f);
    else
        ExpectNear(v, {3, -5, 2}, 1e-3f);  // left to fly on as it was
    hit.OnHit.Remove(this);
}

INSTANTIATE_TEST_SUITE_P(States, FilterTable,
                         ::testing::Values(FilterCase{GameState::PreStart, true, true},
                                           FilterCase{GameState::PreStart, false, true},
                                           FilterCase{GameState::Started, true, true},
                                           FilterCase{GameState::Started, false, false},
                                           FilterCase{GameState::Fail, true, false},
                                           FilterCase{GameState::Win, true, false},
                                           FilterCase{GameState::Endgame, true, false},
                                           FilterCase{GameState::Endgame, false, false}));

TEST_F(HitReactionTest, OnHitRunsBeforeTheThrowSoHandlersSeeTheOldMotion) {
    MakeManager(GameState::Started);
    game::ColliderHitReaction& hit = FloatingRunner({0, 0, 0});
    auto* body = hit.GetComponent<engine::Rigidbody>();
    std::vector<float> seenVy;
    hit.OnHit.Add(this, [&] { seenVy.push_back(body->Velocity().y); });
    VelocityAfterContact(hit, {0, -1, 0});
    ASSERT_EQ(seenVy.size(), 1u);
    // -5 is the falling speed given just before the contact; a handler called after the velocity
    // was cleared would read 0.
    EXPECT_NEAR(seenVy[0], -5.0f, 1e-3f);
    hit.OnHit.Remove(this);
}

TEST_F(HitReactionTest, WithoutABodyOnHitIsRaisedAndNothingBreaks) {
    MakeManager(GameState::Started);
    engine::GameObject& runner = Make("Bodiless");
    // No Rigidbody is added, so there is nothing to throw.
    auto& hit = Add<game::ColliderHitReaction>(runner);
    hit.m_BaseJumpPower = kPower;
    Frames(1);
    int raised = 0;
    hit.OnHit.Add(this, [&raised] { ++raised; });
    // Capturing starts after the first frame, so the warning has to come from the hits themselves.
    engine::LogCapture capture;

    const engine::ContactPoint point{{0, -1, 0}};
    engine::Collision collision;
    collision.contacts = std::span(&point, 1);
    hit.OnCollisionEnter(collision);
    hit.OnCollisionEnter(collision);

    // The missing body stops the throw but not the event, and the second hit counts like the
    // first.
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Bodiless"));
    hit.OnHit.Remove(this);
}

TEST_F(HitReactionTest, ACollisionWithoutContactPointsIsIgnored) {
    MakeManager(GameState::Started);
    game::ColliderHitReaction& hit = FloatingRunner({0, 0, 0});
    int raised = 0;
    hit.OnHit.Add(this, [&raised] { ++raised; });
    // State and m_CanJump would both allow a bounce here, so the empty contact list is what keeps
    // the event silent.
    hit.OnCollisionEnter(engine::Collision{});
    EXPECT_EQ(raised, 0);
    hit.OnHit.Remove(this);
}

// --- on a real floor -------------------------------------------------------------------------

class BouncingOnTheFloor : public RunnerFixture {
protected:
    struct Run {
        int bounces = 0;
        float distance = 0.0f;
        // One highest y for each bounce. The last one may be cut short when the time runs out.
        std::vector<float> peaks;
    };
    /// Drops a runner leaning by `lean` degrees (kept there) and follows it for `seconds`.
    Run Follow(GameState state, float lean, double seconds) {
        MakeManager(state);
        Floor();
        engine::GameObject& runner = Runner({0, 1.5f, 0});
        runner.GetTransform().SetEulerAngles({lean, 0, 0});
        auto* body = runner.GetComponent<engine::Rigidbody>();
        // With rotation locked, contacts cannot tip the runner, so every throw is made at the same
        // lean.
        body->m_FreezeRotationX = body->m_FreezeRotationY = body->m_FreezeRotationZ = true;
        auto* hit = runner.GetComponent<game::ColliderHitReaction>();
        // Both powers are equal, so a run has the same strength in either state.
        hit->m_PreJumpPower = 250.0f;
        hit->m_BaseJumpPower = 250.0f;
        Run run;
        // Each hit opens a new peak, which the loop below raises frame by frame. The fall from the
        // starting height comes before the first hit and so is not recorded.
        hit->OnHit.Add(this, [&run] {
            ++run.bounces;
            run.peaks.push_back(0.0f);
        });
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            if (!run.peaks.empty())
                run.peaks.back() = std::max(run.peaks.back(), runner.GetTransform().Position().y);
        }
        // The runner starts at z = 0, so its final z is the distance covered.
        run.distance = runner.GetTransform().Position().z;
        hit->OnHit.Remove(this);
        return run;
    }
};

TEST_F(BouncingOnTheFloor, BeforeTheRaceRunnersBounceInPlaceToTheSameHeightEachTime) {
    const Run run = Follow(GameState::PreStart, 0.0f, 6.0);
    // The comparison below skips the first and last peaks, so four bounces leave at least two to
    // check.
    ASSERT_GE(run.bounces, 4);
    EXPECT_NEAR(run.distance, 0.0f, 0.05f);
    // No momentum carries over: every full bounce peaks alike.
    for (std::size_t i = 1; i + 1 < run.peaks.size(); ++i)
        EXPECT_NEAR(run.peaks[i], run.peaks[0], 0.05f) << "bounce " << i;
}

TEST_F(BouncingOnTheFloor, InTheRaceALeanCarriesTheRunnerDownTheTrack) {
    const Run upright = Follow(GameState::Started, 0.0f, 4.0);
    // Follow makes its own manager, floor and runner, so the first run's scene is replaced before
    // the second begins.
    world.LoadSceneNow("Again", [](engine::Scene&) {});
    const Run leaning = Follow(GameState::Started, 30.0f, 4.0);
    ASSERT_GE(upright.bounces, 2);
    ASSERT_GE(leaning.bounces, 2);
    EXPECT_GT(upright.distance, 1.0f);  // the forward bonus alone
    // A 30 degree lean sends sin 30 = 0.5 of the power forward on top of the bonus but leaves
    // 0.866 of the lift, so hops are shorter in time and longer in distance. The factor 1.5 leaves
    // room for that.
    EXPECT_GT(leaning.distance, upright.distance * 1.5f);
}

}  // namespace
}  // namespace runners_test
