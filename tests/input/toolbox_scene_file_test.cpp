// The toolbox's components as a level designer writes them: every one attaches from a scene
// file, and values that would divide by zero are refused when the scene loads, naming the object
// and the component, instead of misbehaving once the level runs.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "camera/move_a_to_b.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_components.h"
#include "engine/present/register_present_components.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_builder.h"
#include "input/left_right_controls_with_velocity.h"
#include "level/register_level_components.h"
#include "support/game_scene_text.h"
#include "support/scene_fixture.h"

namespace input_test {
namespace {

using testing::HasSubstr;

/// An object "Thing" with `components`, and a bare object "Mark" to point at.
std::string OneObject(const std::string& components) {
    // The argument is spliced in as the raw members of the "components" object, so callers pass
    // name and value pairs without outer braces, separated by commas when there are several. Mark
    // stands at z = 10 so that a mover has a target that can be named.
    return R"({"objects": [{"name": "Thing", "components": {)" + components +
           R"(}}, {"name": "Mark", "position": [0, 0, 10]}]})";
}

class ToolboxSceneFileTest : public testing_support::SceneFixture {
protected:
    // The scene text is read from `source` by name, so a test fills in `source.text` before it
    // loads "Level".
    ToolboxSceneFileTest() : physics(world) { world.SetSceneSource(&source); }
    // "Level" has to match the name given to LoadSceneNow. The second argument is the project
    // settings; its "Ground" layer is what m_IndicatorMask refers to in the last test.
    testing_support::GameSceneText source{"Level",
                                          R"({"tags": [], "layers": ["Default", "Ground"]})"};
    engine::PhysicsSystem physics;
};

struct RefusedCase {
    const char* name;
    std::string scene;
    // Matched as a substring of the collected errors, so a case may give the full message or just
    // the field's name.
    const char* error;
};

class RefusedValuesTest : public ToolboxSceneFileTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

// Each scene has one thing wrong and supplies what would otherwise be reported in its place. The
// movers without a speed or a target turn m_UseRigidbody off because they have no body, while the
// one without a time carries a Rigidbody. m_UseTime selects which value must not be zero: the time
// when it is true, the speed when it is left out.
const RefusedCase kRefused[] = {
    {"SteeringWithoutSensitivity", OneObject(R"("LeftRightControls": {"m_Speed": 3})"),
     "Thing: LeftRightControls: m_MoveSensitivity is 0"},
    {"VelocitySteeringWithoutTimePerPlatform",
     OneObject(R"("Rigidbody": {}, "LeftRightControlsWithVelocity": {"m_UseTime": true,
                  "m_PlatformLength": 30})"),
     "Thing: LeftRightControlsWithVelocity: m_TimePerPlatform is 0"},
    {"VelocitySteeringWithoutSpeed",
     OneObject(R"("Rigidbody": {}, "LeftRightControlsWithVelocity": {"m_PlatformLength": 30})"),
     "Thing: LeftRightControlsWithVelocity: m_Speed is 0"},
    {"VelocitySteeringWithoutBody", OneObject(R"("LeftRightControlsWithVelocity": {"m_Speed": 5})"),
     "Thing: LeftRightControlsWithVelocity: no Rigidbody"},
    {"MoverWithoutTime",
     OneObject(R"("Rigidbody": {}, "MoveAtoB": {"m_MoveTarget": "Mark", "m_UseTime": true})"),
     "Thing: MoveAtoB: m_MoveTime is 0"},
    {"MoverWithoutSpeed",
     OneObject(R"("MoveAtoB": {"m_MoveTarget": "Mark", "m_UseRigidbody": false})"),
     "Thing: MoveAtoB: m_Speed is 0"},
    {"MoverWithoutTarget", OneObject(R"("MoveAtoB": {"m_Speed": 2, "m_UseRigidbody": false})"),
     "m_MoveTarget"},
    {"PreviewWithoutLine", OneObject(R"("DrawProjectile": {})"), "m_Line"},
    {"NegativeShrinkTime", OneObject(R"("DisableInTime": {"m_ShrinkTime": -1})"),
     "Thing: DisableInTime: m_ShrinkTime must be 0 s or more"},
};

TEST_P(RefusedValuesTest, IsASceneErrorNamingTheObjectAndTheComponent) {
    // The text must be in place before the load below, which reads it.
    source.text = GetParam().scene;
    // A failed expectation here does not end the test, so the error text is still compared and
    // shown.
    EXPECT_FALSE(world.LoadSceneNow("Level"));
    EXPECT_THAT(source.AllErrors(), HasSubstr(GetParam().error));
}

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Values, RefusedValuesTest, ::testing::ValuesIn(kRefused),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Loads one scene holding the components together, then checks values worked out from the text.
// Only Runner and Mover are inspected; for the other objects, the proof is that the load succeeds.
TEST_F(ToolboxSceneFileTest, EveryPieceAttachesWithItsDesignerValues) {
    // Mover names Mark, which comes last in the list, so references must resolve to objects
    // further down. Preview's m_Line names its own object, where the LineRenderer sits.
    source.text = R"({"objects": [
        {"name": "Runner", "components": {
            "Rigidbody": {"m_UseGravity": false}, "SphereCollider": {},
            "LeftRightControlsWithVelocity": {"m_UseTime": true, "m_TimePerPlatform": 1.5,
                "m_PlatformLength": 30, "m_XSpeed": 4, "m_BorderX": 2}}},
        {"name": "Walker", "components": {"LeftRightControls": {"m_MoveSensitivity": 120,
                                                                "m_Speed": 2}}},
        {"name": "Swipes", "components": {"SwipeController": {"m_DebugWithArrowKeys": false},
                                          "SwipeUsePlayer": {}}},
        {"name": "Crate", "components": {"BoxCollider": {}, "DragAndDrop": {},
            "HoldAndDrag": {"m_ReturnInitialPos": true, "m_ReturnLerpTime": 0.25}}},
        {"name": "Preview", "components": {"LineRenderer": {},
            "DrawProjectile": {"m_Line": "Preview", "m_LineSegment": 20, "m_Distance": 7.5,
                               "m_RopeHit": true, "m_IndicatorMask": ["Ground"]}}},
        {"name": "Mover", "components": {"MoveAtoB": {"m_MoveTarget": "Mark", "m_UseTime": true,
            "m_MoveTime": 2, "m_UseRigidbody": false, "m_StartMoving": true}}},
        {"name": "Time", "components": {"TimeScaleController": {}}},
        {"name": "Puff", "components": {"DisableInTime": {"m_DisableTime": 2,
                                                          "m_ShrinkTime": 0.75}}},
        {"name": "Mark", "position": [0, 0, 10]}
    ]})";
    // Stops the test on failure, since the look-ups below need the loaded scene, and prints the
    // collected errors as the reason.
    ASSERT_TRUE(world.LoadSceneNow("Level")) << source.AllErrors();
    Frames(1);

    // Values derived before the first frame show the designer's values arrived.
    auto* steering = scene().FindFirst<game::LeftRightControlsWithVelocity>();
    ASSERT_NE(steering, nullptr);
    // The text gives no m_Speed: with m_UseTime on it comes from platform length over time, 30 /
    // 1.5 = 20.
    EXPECT_FLOAT_EQ(steering->m_Speed, 20.0f);
    // m_XSpeed 4 times 0.02 gives 0.08.
    EXPECT_FLOAT_EQ(steering->m_VelocityDistance, 4.0f * 0.02f);
    auto* mover = scene().FindFirst<game::MoveAtoB>();
    ASSERT_NE(mover, nullptr);
    // Also derived: Mark is 10 units away along z and m_MoveTime is 2, so 10 / 2 = 5.
    EXPECT_FLOAT_EQ(mover->m_Speed, 5.0f);
    // Compares addresses, so the name must have resolved to the Transform of the very object in
    // this scene, not to an equal position.
    EXPECT_EQ(mover->m_MoveTarget.Get(), &scene().FindObject("Mark")->GetTransform());
}

}  // namespace
}  // namespace input_test
