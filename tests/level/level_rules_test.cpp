/*
 * Holds the rules for level data to account from two sides. The parameterised half copies the data
 * folders to a temporary one, breaks one thing per row and expects the scene check to return 1
 * with the exact message. The fixture half builds objects in code and runs the registered scene
 * rules on them directly, comparing only which object and field were reported. Both halves share
 * one component registry, so the rules that judge scene files are the ones run on hand-built
 * objects.
 */
#include "level/level_rules.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../engine/platform/temp_dir.h"
#include "ball/thrown_ball_controller.h"
#include "engine/physics/register_physics_components.h"
#include "engine/present/register_present_components.h"
#include "engine/present/ui/register_ui_components.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_rule.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/scene_check.h"
#include "engine/world/world.h"
#include "game/register_game_components.h"
#include "input/hold_controller.h"
#include "input/rotate_controller.h"
#include "input/slide_controller.h"
#include "runners/player_controller.h"

namespace {

namespace fs = std::filesystem;

// Built by the lambda on the first call and kept for the whole run, so every caller gets the same
// registry by reference. A type or rule that is not registered here is unknown to both halves of
// these tests.
engine::ComponentRegistry& AllTypes() {
    static engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::RegisterEngineComponents(r);
        engine::RegisterPhysicsComponents(r);
        engine::RegisterPresentComponents(r);
        engine::RegisterUiComponents(r);
        game::RegisterGameComponents(r);
        return r;
    }();
    return registry;
}

// A file that cannot be opened gives an empty string, which then shows up as a failed search in
// the caller.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One change to a copy of the shipped data folder, and the error the checker must then give.
struct BrokenLevel {
    // Becomes the end of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    std::string file;
    /// Replaced once in `file` (with `until`: the text from `from` through the next `until`);
    /// an empty `from` deletes the file.
    std::string from, to;
    // The scene handed to the checker, which need not be the file that was changed: a broken
    // prefab is found through a level that uses it.
    std::string checked;
    // Must run to the end of the printed line, because the test appends a newline before searching
    // for it.
    std::string error;
    std::string until = "";
};

std::vector<BrokenLevel> BrokenLevels() {
    // Serves both as a path under the data folder and as the start of the expected messages.
    const std::string level1 = "scenes/Level1.scene.json";
    // The search texts must match the data files character for character, including the line
    // breaks and indentation inside the raw strings. Messages with a line and column, such as
    // 36:35 for the floor, also change when text above that place in the file is added or removed.
    // For a worked row, OneBonusHoopTwice turns the Hoop1 entry into a second Hoop0, so the list
    // still has 9 entries but only 8 different hoops, and the message gives both numbers.
    return {
        {"CampaignPastTheLastLevel", "scenes/Startup.scene.json", R"("m_MaxLevel": 10)",
         R"("m_MaxLevel": 11)", "scenes/Startup.scene.json",
         "scenes/Startup.scene.json: GameManager: GameManager.m_MaxLevel: 11 names levels 1 to "
         "11, but there is no scene Level11"},
        {"CampaignWithAMissingLevel", "scenes/Level3.scene.json", "", "",
         "scenes/Level1.scene.json",
         level1 + ": GameManager: GameManager.m_MaxLevel: 10 names levels 1 to 10, but there is "
                  "no scene Level3"},
        {"CycleStartingAtAMissingLevel", "scenes/Level2.scene.json", "", "",
         "scenes/Startup.scene.json",
         "scenes/Startup.scene.json: GameManager: GameManager.m_RandomStartLevel: 2 names the "
         "scene Level2, which does not exist"},
        {"NoHoldController", "prefabs/LevelSystems.prefab.json",
         R"("HoldController": {"m_DebugWithMouse": true},)", "", level1,
         level1 + ": -: HoldController: a level needs a HoldController: without it no tap sets "
                  "the power bar"},
        {"NoSlideController", "prefabs/LevelSystems.prefab.json", R"(,
                "SlideController": {)",
         "", level1,
         level1 + ": -: SlideController: a level needs a SlideController: without it the finger "
                  "never leans the player",
         R"("m_TouchMultiplier": 100
                })"},
        {"PlayerWithoutRotateController", "prefabs/PlayerRunner.prefab.json",
         R"(,
        "RotateController": {})",
         "", level1,
         level1 + ": Player: RotateController: the player has no RotateController on its object, "
                  "so the slide never leans it"},
        {"PlayerStartingIdle", "prefabs/PlayerRunner.prefab.json", R"("m_State": "Running")",
         R"("m_State": "Idling")", level1,
         level1 + ": Player: PlayerController.m_State: the player starts Idling; it must start "
                  "Running, or the slide never leans it"},
        {"PowerBarWithoutTimingBar", "prefabs/GameCanvas.prefab.json",
         R"("m_PowerBar": "PowerBar",)", R"("m_PowerBar": "ProgressBar",)", level1,
         level1 + ": Canvas: MenuScript.m_PowerBar: the power bar has no TimingBarController, so "
                  "the final throw never gets its power"},
        {"OneBonusHoopTwice", level1, R"("Finish/EndField/Hoop1",)", R"("Finish/EndField/Hoop0",)",
         level1,
         level1 + ": Player/Model/Hips/Torso/BallHolder/Ball: ThrownBallController.m_EndHoops: 8 "
                  "different bonus hoops of the 9 the power chooses from"},
        {"BonusHoopsBesideTheThrow", level1, R"("name": "Finish", "position": [0, 0, 170])",
         R"("name": "Finish", "position": [0.95, 0, 170])", level1,
         level1 + ": Player/Model/Hips/Torso/BallHolder/Ball: ThrownBallController.m_EndHoops: "
                  "m_EndHoops[0] ('Hoop0') aims at x 0.95 once the end field is in place, but "
                  "the ball flies at x 0: it would pass beside the hoop"},
        {"PositionPastAFloat", level1, R"("position": [0, -0.5, 100.0])",
         R"("position": [0, -0.5, 1e39])", level1,
         level1 + ":36:35: Floor: position: 1e+39 is beyond the range of a number here (at most "
                  "about 3.4e38)"},
        {"FieldPastAFloat", "prefabs/LevelSystems.prefab.json", R"("m_TouchMultiplier": 100)",
         R"("m_TouchMultiplier": -4e38)", level1,
         "prefabs/LevelSystems.prefab.json:43:42: GameManager/Touch: "
         "SlideController.m_TouchMultiplier: -4e+38 "
         "is beyond the range of a number here (at most about 3.4e38)"},
        {"ColliderScaledFlat", level1, R"("position": [0, -0.5, 100.0],)",
         R"("position": [0, -0.5, 100.0], "scale": [1, 0, 1],)", level1,
         level1 + ":37:43: Floor: BoxCollider: its size in the world is zero: the world scale of its "
                  "object is (1, 0, 1) (a scale of 0 on it or on an object above it)"},
    };
}

class BrokenLevelTest : public testing::TestWithParam<BrokenLevel> {};

TEST_P(BrokenLevelTest, IsAnErrorNamingFileObjectAndField) {
    const BrokenLevel& c = GetParam();
    platform_test::TempDir data;
    // The edit below is written back in place, so it has to land on a copy and not on the source
    // tree.
    for (const char* folder : {"scenes", "prefabs", "assets"})
        fs::copy(fs::path(HOOP_SOURCE_DIR) / folder, data.Path() / folder,
                 fs::copy_options::recursive);
    const fs::path changed = data.Path() / c.file;
    if (c.from.empty()) {
        // Removing a file that is not there returns false, so a renamed scene fails here and not
        // later with a puzzling message.
        ASSERT_TRUE(fs::remove(changed));
    } else {
        std::string text = Read(changed);
        // Only the first match is changed. Without the check that follows, a text that has gone
        // from the data would make the replace throw for a position out of range.
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.from;
        std::size_t end = at + c.from.size();
        // The range includes the closing text itself. In NoSlideController it runs from the comma
        // before the component through its closing brace, so what is left is still well-formed
        // JSON.
        if (!c.until.empty()) {
            end = text.find(c.until, at);
            ASSERT_NE(end, std::string::npos) << c.file << " no longer holds " << c.until;
            end += c.until.size();
        }
        text.replace(at, end - at, c.to);
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // on disk before the checker reads it.
        std::ofstream(changed) << text;
    }

    std::ostringstream out;
    EXPECT_EQ(
        engine::RunSceneCheck({(data.Path() / c.checked).string()}, out, data.Path(), AllTypes()),
        1);
    // Text before the message and other error lines are allowed, but the message may not continue
    // past the expected end.
    EXPECT_THAT(out.str(), testing::HasSubstr(c.error + "\n"));
}

INSTANTIATE_TEST_SUITE_P(ShippedDataChanged, BrokenLevelTest, testing::ValuesIn(BrokenLevels()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

/// A scene built in code under a template, as the checker builds one, and the registered rules
/// run over it.
class LevelRulesTest : public testing::Test {
protected:
    LevelRulesTest() : scene(world, "Level1"), container(scene.CreateTemplate("(check)")) {}

    // Without a parent the object goes directly under the template, which makes it one of the
    // roots that Run hands to the rules.
    engine::GameObject& Make(const char* name, engine::GameObject* parent = nullptr) {
        return scene.CreateObject(name, &(parent ? *parent : container).GetTransform());
    }
    // Collects the roots afresh on each call, so a test can change its objects and run again. Each
    // error comes back as "object: field"; the explanatory text is dropped, since the rows above
    // already pin it.
    std::vector<std::string> Run() {
        engine::SceneRuleContext context;
        context.sceneName = "Level1";
        for (engine::Transform* t : container.GetTransform().Children())
            context.roots.push_back(&t->GetGameObject());
        // Every scene name exists here, so rules about missing levels stay silent.
        context.hasScene = [](std::string_view) { return true; };
        std::vector<std::string> errors;
        // An error about the scene as a whole has no object and is written with "-", for example
        // "-: MenuScript".
        context.error = [&](const engine::GameObject* o, std::string field, std::string) {
            errors.push_back((o ? o->Name() : "-") + ": " + field);
        };
        for (const auto& [name, rule] : AllTypes().SceneRules())
            rule(context);
        return errors;
    }

    // The order of these three members matters: the scene is constructed from the world and the
    // container from the scene, and members are initialised in the order they are declared.
    engine::World world;
    engine::Scene scene;
    engine::GameObject& container;
};

TEST_F(LevelRulesTest, APlayerWithoutTheThrownBallCannotFinish) {
    // The two input controllers and the running player with its RotateController are there to keep
    // their own errors out of the lists below, which must match completely.
    engine::GameObject& touch = Make("Touch");
    touch.AddComponent<game::HoldController>();
    touch.AddComponent<game::SlideController>();
    engine::GameObject& player = Make("Player");
    player.AddComponent<game::PlayerController>()->m_State = game::PlayerController::State::Running;
    player.AddComponent<game::RotateController>();
    engine::GameObject& ball = Make("Ball");
    EXPECT_THAT(Run(),
                testing::UnorderedElementsAre("Player: ThrownBallController", "-: MenuScript"));

    // The same ball under the player is the one it throws.
    ball.GetTransform().SetParent(&player.GetTransform());
    // The error now moves from the player to the ball: the component is found, but its hoops were
    // never set. The menu error stays, as nothing here adds one.
    ball.AddComponent<game::ThrownBallController>();
    EXPECT_THAT(Run(), testing::UnorderedElementsAre("Ball: ThrownBallController.m_EndHoops",
                                                     "-: MenuScript"));
}

// The same single empty object is judged under two scene names. As Level1 it lacks four
// components; with no player at all, nothing is reported about the player's own parts. As Sandbox
// it gives no error.
TEST_F(LevelRulesTest, OnlyLevelScenesMustBeFinishable) {
    engine::World other;
    engine::Scene sandbox(other, "Sandbox");
    Make("Empty");
    EXPECT_THAT(Run(), testing::UnorderedElementsAre("-: HoldController", "-: SlideController",
                                                     "-: PlayerController", "-: MenuScript"));
    // Filled in by hand because Run always uses the name Level1.
    engine::SceneRuleContext context;
    context.sceneName = "Sandbox";
    context.roots = {&sandbox.CreateObject("Empty")};
    context.hasScene = [](std::string_view) { return true; };
    int errors = 0;
    context.error = [&](const engine::GameObject*, std::string, std::string) { ++errors; };
    for (const auto& [name, rule] : AllTypes().SceneRules())
        rule(context);
    EXPECT_EQ(errors, 0);
}

}  // namespace
