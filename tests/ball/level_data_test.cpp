// Level data that would break the race's touch, ball and camera parts is refused when the scene
// loads, with the object and the component named, instead of failing mid-race.

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "ball/basketball_dunked.h"
#include "ball/basketball_hoop.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_components.h"
#include "engine/present/register_present_components.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_builder.h"
#include "level/register_level_components.h"
#include "support/game_scene_text.h"
#include "support/scene_fixture.h"

namespace ball_test {
namespace {

using testing::HasSubstr;

/// The objects of a whole hoop, with `hoopComponents` on the "Hoop"-tagged root.
std::string HoopScene(const std::string& hoopComponents) {
    // The argument lands inside the braces of "components", so it must be a comma-separated list
    // of members without braces of its own. The child names are part of the contract: references
    // such as "Hoop/Ball" name these objects by their path from the root. The ball child carries
    // its own collider and body, which leaves the root's components as the part that each hoop
    // case breaks.
    return R"({"objects": [{"name": "Hoop", "tag": "Hoop", "components": {)" + hoopComponents +
           R"(}, "children": [
        {"name": "Mesh"}, {"name": "Broken", "active": false}, {"name": "Wall"},
        {"name": "Effect", "active": false}, {"name": "Centre"},
        {"name": "Ball", "active": false, "components": {"SphereCollider": {},
            "Rigidbody": {}, "BasketballDunked": {"m_JumpPower": 120}}}]}]})";
}

// The numbers are chosen to be recognised after loading: radius 4 and force 800 here, and the
// ball's jump power of 120 from the shared children. The layer is given by name and has to be
// turned into a bit mask on load.
const std::string kWholeHoop = HoopScene(R"(
    "BoxCollider": {"m_Size": [3, 2, 0.2]},
    "BasketballHoop": {"m_Basketball": "Hoop/Ball", "m_HoopMesh": "Hoop/Mesh",
        "m_DemolishedHoop": "Hoop/Broken", "m_InvisWall": "Hoop/Wall",
        "m_DunkParticle": "Hoop/Effect", "m_DunkPosition": "Hoop/Centre",
        "m_HoopLayer": ["Hoop"], "m_ForceRadius": 4, "m_DunkForce": 800})");

// The closing text ends the component map, the object, the array and the root, in that order. The
// argument follows the same rule as in the hoop builder: members only, no outer braces.
std::string OneObject(const std::string& components) {
    return R"({"objects": [{"name": "Thing", "components": {)" + components + "}}]}";
}

// The name becomes the suffix of the generated test's name, so it must be unique in the list and
// made of letters, digits or underscores.
struct LevelCase {
    const char* name;
    std::string scene;
    /// Each must appear among the errors.
    std::vector<std::string> errors;
};

// Several cases expect more than one error from a single load, for example six empty references on
// one hoop. They hold only if the loader goes on collecting after the first problem instead of
// stopping there.
std::vector<LevelCase> LevelCases() {
    return {
        {"CarriedBallWithoutBody",
         OneObject(R"("SphereCollider": {"m_IsTrigger": true}, "BasketballCollider": {})"),
         {"Thing: BasketballCollider: a carried ball needs a Rigidbody"}},
        {"CarriedBallWithoutCollider",
         OneObject(R"("Rigidbody": {"m_IsKinematic": true}, "BasketballCollider": {})"),
         {"Thing: BasketballCollider: a carried ball needs a collider"}},
        {"HoopWithNothingWired",
         HoopScene(R"("BoxCollider": {}, "BasketballHoop": {})"),
         {"BasketballHoop.m_Basketball: a required reference is empty",
          "BasketballHoop.m_HoopMesh: a required reference is empty",
          "BasketballHoop.m_DemolishedHoop: a required reference is empty",
          "BasketballHoop.m_InvisWall: a required reference is empty",
          "BasketballHoop.m_DunkParticle: a required reference is empty",
          "BasketballHoop.m_DunkPosition: a required reference is empty"}},
        {"HoopWithoutACollider",
         HoopScene(R"("BasketballHoop": {"m_Basketball": "Hoop/Ball", "m_HoopMesh": "Hoop/Mesh",
             "m_DemolishedHoop": "Hoop/Broken", "m_InvisWall": "Hoop/Wall",
             "m_DunkParticle": "Hoop/Effect", "m_DunkPosition": "Hoop/Centre"})"),
         {"Hoop: BasketballHoop: a hoop needs a collider"}},
        {"HoopWithNegativeRadius",
         HoopScene(R"("BoxCollider": {}, "BasketballHoop": {"m_Basketball": "Hoop/Ball",
             "m_HoopMesh": "Hoop/Mesh", "m_DemolishedHoop": "Hoop/Broken",
             "m_InvisWall": "Hoop/Wall", "m_DunkParticle": "Hoop/Effect",
             "m_DunkPosition": "Hoop/Centre", "m_ForceRadius": -1})"),
         {"Hoop: BasketballHoop: m_ForceRadius must not be negative"}},
        {"FallingBallWithoutBody",
         OneObject(R"("SphereCollider": {}, "BasketballDunked": {})"),
         {"Thing: BasketballDunked: a hoop's falling ball needs a Rigidbody"}},
        {"LeanWithoutBody",
         OneObject(R"("CapsuleCollider": {}, "RotateController": {})"),
         {"Thing: RotateController: needs a Rigidbody on the same object"}},
        {"FitsWithoutCamera",
         OneObject(R"("HorizontalCamera": {}, "CameraController": {})"),
         {"Thing: HorizontalCamera: needs a Camera", "Thing: CameraController: needs a Camera"}},
    };
}

// The parameter interface is mixed into the ordinary scene fixture so that both the parameterised
// test and the plain one can share it. GetParam has a value only in the parameterised test;
// calling it from the plain one fails.
class LevelDataTest : public testing_support::SceneFixture,
                      public ::testing::WithParamInterface<LevelCase> {
protected:
    // The source is registered here by address while its text is still unset. Each test must
    // therefore assign the text before it asks the world to load.
    LevelDataTest() : physics(world) { world.SetSceneSource(&source); }
    // Position in the layer list gives the layer's number: "Default" is 0 and "Hoop" is 1.
    // Reordering the list would change the mask that the whole-hoop test expects.
    testing_support::GameSceneText source{
        "Level", R"({"tags": ["Player", "Hoop"], "layers": ["Default", "Hoop"]})"};
    engine::PhysicsSystem physics;
};

TEST_P(LevelDataTest, IsRefusedWithTheObjectAndComponentNamed) {
    source.text = GetParam().scene;
    EXPECT_FALSE(world.LoadSceneNow("Level"));
    // Errors are matched as substrings of the joined text, so their order is free and further
    // errors do not fail a case.
    const std::string all = source.AllErrors();
    for (const std::string& expected : GetParam().errors)
        EXPECT_THAT(all, HasSubstr(expected));
}

INSTANTIATE_TEST_SUITE_P(Broken, LevelDataTest, ::testing::ValuesIn(LevelCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(LevelDataTest, WholeHoopLoadsWithItsDesignerValues) {
    source.text = kWholeHoop;
    // This has to be an ASSERT, since the lookups below need a loaded scene; on failure it prints
    // the loader's errors.
    ASSERT_TRUE(world.LoadSceneNow("Level")) << source.AllErrors();
    auto* hoop = scene().FindFirst<game::BasketballHoop>();
    ASSERT_NE(hoop, nullptr);
    EXPECT_EQ(hoop->m_DunkForce, 800.0f);
    EXPECT_EQ(hoop->m_ForceRadius, 4.0f);
    // Only layer 1 is named in the scene, so the mask is 1 << 1, which is 2.
    EXPECT_EQ(hoop->m_HoopLayer.bits, 1u << 1);
    ASSERT_NE(hoop->m_Basketball.Get(), nullptr);
    EXPECT_EQ(hoop->m_Basketball->m_JumpPower, 120.0f);
    // The scene text leaves this field out, so 200 can only come from the component itself, which
    // shows that setting one field keeps the defaults of the others.
    EXPECT_EQ(hoop->m_Basketball->m_InitialForce, 200.0f) << "the designer default";
}

}  // namespace
}  // namespace ball_test
