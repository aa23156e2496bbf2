// Runners as a level's scene file describes them: the values reach the components, and the
// designer mistakes that would hang or leave a runner without its body or ball are reported
// before anything runs.

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/register_physics_components.h"
#include "engine/present/register_present_components.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_builder.h"
#include "engine/world/world.h"
#include "level/register_level_components.h"
#include "runners/coin_script.h"
#include "runners/collider_hit_reaction.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "runners/ragdoll_controller.h"
#include "support/game_scene_text.h"

namespace runners_test {
namespace {

using testing::HasSubstr;

/// A runner named `name` with the given root components, a model and (unless `ball` is false)
/// a carried ball.
std::string Runner(const std::string& name, const std::string& components, bool ball = true) {
    // The rig and the collider reference are both written as object paths starting with the
    // runner's name. The runner therefore has to be a root object with a name no other root
    // shares, or the reference could lead to another runner's capsule.
    std::string children = R"({"name": "Model", "components": {"Animator": {"m_Rig": ")" + name +
                           R"(/Model"},
              "AnimationRig": {"m_Parts": ["Hips"], "m_States": [{"m_Name": "PlayerIdle"},
                  {"m_Name": "PlayerIdleNoBall"}, {"m_Name": "PlayerJump"},
                  {"m_Name": "PlayerThrowIdle"}, {"m_Name": "Cry"}, {"m_Name": "Dance"}]},
              "RagdollController": {"m_ParentCollider": {"object": ")" +
                           name + R"(", "component": "CapsuleCollider"}}}})";
    // The piece begins with its own comma because it is appended after the model inside the same
    // children array; without a ball the array simply ends after the model.
    if (ball)
        children += R"(, {"name": "Ball", "position": [0, 1.5, 0], "components": {
              "SphereCollider": {"m_Radius": 0.3, "m_IsTrigger": true},
              "Rigidbody": {"m_IsKinematic": true, "m_UseGravity": false},
              "BasketballCollider": {}}})";
    // The caller's components are spliced in after the comma that follows PlayersRoot, so the
    // argument must hold at least one member, such as "PlayerController": {}. An empty argument
    // would leave a trailing comma and the text would no longer be valid JSON.
    return R"({"name": ")" + name +
           R"(", "components": {"Rigidbody": {"m_Mass": 1.5}, "CapsuleCollider": {},
              "ColliderHitReaction": {"m_BaseJumpPower": 400, "m_PreJumpPower": 250,
                                      "m_ForwardIncentive": 0.4},
              "PlayersRoot": {}, )" +
           components + R"(}, "children": [)" + children + "]}";
}

// Several objects are passed as one string with the commas already between them; nothing is
// inserted here.
std::string Level(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

// The world reads scenes from an in-memory file instead of from disk. The constructor body runs
// after both members exist, so handing over the address of the file is valid there.
class RunnerSceneFile : public testing::Test {
protected:
    RunnerSceneFile() { world.SetSceneSource(&file); }
    // The text has to be in place before the load asks for it, and the scene name has to match the
    // one the file was constructed with. The result is false when the level is refused, and the
    // reasons are then kept in the file's error lines.
    bool Load(const std::string& text) {
        file.text = text;
        return world.LoadSceneNow("Level1");
    }
    engine::World world;
    testing_support::GameSceneText file{"Level1",
                                        R"({"tags": ["Player", "Hoop"], "layers": ["Default"]})"};
};

TEST_F(RunnerSceneFile, ValuesReachTheRunnersAndTheRagdollFindsTheWholeBodyCollider) {
    // A fatal assertion, because the lines below dereference what FindObject and GetComponent
    // return without checking for null. On failure it prints the collected errors.
    ASSERT_TRUE(
        Load(Level(Runner("Player", R"("PlayerController": {"m_State": "Running"})") + ", " +
                   Runner("Opponent", R"("OpponentMovement": {"m_RotateSpeed": 1.5,
                  "m_ForwardJumpMinAngle": 5, "m_ForwardJumpMaxAngle": 35})") +
                   R"(, {"name": "Coin", "components": {"SphereCollider": {"m_IsTrigger": true},
              "CoinScript": {"m_CollectSpeed": 0.4, "Particle": "Coin/Effect"}},
              "children": [{"name": "Effect", "active": false}]})")))
        << file.AllErrors();
    engine::Scene& scene = world.GetScene();
    auto* hit = scene.FindObject("Opponent")->GetComponent<game::ColliderHitReaction>();
    EXPECT_EQ(hit->m_BaseJumpPower, 400.0f);
    EXPECT_EQ(hit->m_PreJumpPower, 250.0f);
    // Exact equality holds only if the number in the text ends up as the same float as the literal
    // 0.4f.
    EXPECT_EQ(hit->m_ForwardIncentive, 0.4f);
    EXPECT_EQ(hit->m_BehindJumpAllowanceRatio, 0.2f);  // the default stands
    EXPECT_TRUE(hit->m_CanJump);
    auto* opponent = scene.FindObject("Opponent")->GetComponent<game::OpponentMovement>();
    EXPECT_EQ(opponent->m_RotateSpeed, 1.5f);
    EXPECT_EQ(opponent->m_ForwardJumpMinAngle, 5.0f);
    EXPECT_EQ(opponent->m_ForwardJumpMaxAngle, 35.0f);
    EXPECT_EQ(scene.FindObject("Player")->GetComponent<game::PlayerController>()->m_State,
              game::PlayerController::State::Running);
    auto* ragdoll = scene.FindObject("Opponent/Model")->GetComponent<game::RagdollController>();
    // Both runners own a CapsuleCollider, so comparing addresses proves that the path led to the
    // opponent's own capsule and not to the player's.
    EXPECT_EQ(ragdoll->m_ParentCollider.Get(),
              scene.FindObject("Opponent")->GetComponent<engine::CapsuleCollider>());
    auto* coin = scene.FindObject("Coin")->GetComponent<game::CoinScript>();
    EXPECT_EQ(coin->m_CollectSpeed, 0.4f);
    // The effect object is inactive in the file, so this also shows that a reference to an
    // inactive child is resolved.
    EXPECT_EQ(coin->Particle.Get(), scene.FindObject("Coin/Effect"));
}

// One broken level and the complaints it must raise. The objects text goes through Level, so it
// holds only the list of objects and not the enclosing document.
struct Mistake {
    // Becomes the suffix of the generated test's name, so it must be unique in the list and made
    // of letters and digits.
    const char* name;
    std::string objects;
    std::vector<std::string> messages;  // each found in some error line
    // GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }
};

class RunnerMistakes : public RunnerSceneFile, public testing::WithParamInterface<Mistake> {};

// A message matches when it is a substring of at least one error line, and extra lines are
// accepted. Loading does not stop at the first complaint: the opponent without a ball must produce
// one from OpponentMovement and another from PlayersRoot in the same load.
TEST_P(RunnerMistakes, AreReportedBeforeAnythingRuns) {
    const Mistake& m = GetParam();
    EXPECT_FALSE(Load(Level(m.objects)));
    EXPECT_EQ(world.GetScene().Name(), "");  // the level never started
    for (const std::string& message : m.messages)
        EXPECT_THAT(file.ErrorLines(), testing::Contains(HasSubstr(message)));
}

// Each entry breaks one thing in an otherwise plausible level. The zero and the negative sweep
// time are separate entries, so a check that rejected only one of them would be caught. The
// closing lambda names the tests after the entries.
INSTANTIATE_TEST_SUITE_P(
    Levels, RunnerMistakes,
    testing::Values(
        Mistake{"SweepTimeOfZero",
                Runner("Opponent", R"("OpponentMovement": {"m_RotateSpeed": 0})"),
                {"OpponentMovement: m_RotateSpeed 0 must be above 0"}},
        Mistake{"NegativeSweepTime",
                Runner("Opponent", R"("OpponentMovement": {"m_RotateSpeed": -2})"),
                {"m_RotateSpeed -2 must be above 0"}},
        Mistake{"OpponentWithoutABall",
                Runner("Opponent", R"("OpponentMovement": {"m_RotateSpeed": 1})", false),
                {"OpponentMovement: the opponent carries no BasketballCollider",
                 "PlayersRoot: the runner carries no BasketballCollider"}},
        Mistake{"PlayerWithoutABall",
                Runner("Player", R"("PlayerController": {})", false),
                {"PlayerController: the player carries no BasketballCollider"}},
        Mistake{"RunnerWithoutABody",
                R"({"name": "Stiff", "components": {"ColliderHitReaction": {}}})",
                {"ColliderHitReaction: the runner has no Rigidbody"}},
        Mistake{"CoinWithANegativeFlight",
                R"({"name": "Coin", "components": {"CoinScript": {"m_CollectSpeed": -1}}})",
                {"CoinScript: m_CollectSpeed -1 is negative"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace runners_test
