/*
 * Writes a small level as scene text, loads it through the scene loader and checks that one bad
 * designer value stops the load with a single error. EndOfLevel turns a set of values into the
 * text, and each case changes one value from defaults that load without errors. The expected
 * message pieces name the object, the component and the field, so a designer can find the mistake.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/register_physics_components.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_builder.h"
#include "engine/world/world.h"
#include "level/game_manager.h"
#include "level/register_level_components.h"
#include "support/game_scene_text.h"

namespace {

/// Designer values of the end of a level that the checker looks at.
struct EndValues {
    // The defaults together describe a level that loads, with the exact hoop and trail counts the
    // checker asks for, so a case needs to name only the value it spoils.
    float barFillTime = 1.0f;
    int hoops = 9;
    int tails = 2;
    /// World z of the fifth hoop's aim point; the ball is held at z 60.
    float aimZ = 70.0f;
};

/// The power bar, the held ball, its bonus hoops and its trails, as a scene file.
std::string EndOfLevel(const EndValues& v) {
    std::string hoops, hoopPaths, tailObjects, tailPaths;
    // Doubled braces come out as single ones in the JSON, and the first slot holds the separator,
    // left empty for the first hoop. Only index 4 takes the variable aim depth; the others stay at
    // 70, ahead of the ball at 60.
    for (int i = 0; i < v.hoops; ++i) {
        hoops += fmt::format(
            R"({}{{"name": "Hoop{}", "components": {{"EndHoop": {{"m_HoopPos": "Hoops/Hoop{}/Aim"}}}},
                "children": [{{"name": "Aim", "position": [0, 1, {}]}}]}})",
            i ? ",\n" : "", i, i, i == 4 ? v.aimZ : 70.0f);
        hoopPaths += fmt::format(R"({}"Hoops/Hoop{}")", i ? ", " : "", i);
    }
    // Each trail object starts with its own comma because it follows the Hoops object in the outer
    // list. With no trails the text therefore remains valid JSON.
    for (int i = 0; i < v.tails; ++i) {
        tailObjects += fmt::format(R"(, {{"name": "Tail{}", "active": false}})", i);
        tailPaths += fmt::format(R"({}"Tail{}")", i ? ", " : "", i);
    }
    return fmt::format(R"({{"objects": [
        {{"name": "Canvas", "components": {{"Canvas": {{}}, "RectTransform": {{}}}}, "children": [
            {{"name": "PowerBar", "active": false, "components": {{"RectTransform": {{}},
                "TimingBarController": {{"m_BarMask": "Canvas/PowerBar/Mask", "m_BarFillTime": {}}}}},
             "children": [{{"name": "Mask", "components": {{"RectTransform": {{}}}}}}]}}]}},
        {{"name": "Ball", "position": [0, 3, 60], "components": {{
            "SphereCollider": {{"m_Radius": 0.3, "m_IsTrigger": true}},
            "Rigidbody": {{"m_IsKinematic": true, "m_UseGravity": false}},
            "ThrownBallController": {{"m_Gravity": 10, "m_EndHoops": [{}], "m_Tails": [{}]}}}}}},
        {{"name": "Hoops", "children": [{}]}}{}
    ]}})",
                       v.barFillTime, hoopPaths, tailPaths, hoops, tailObjects);
}

TEST(FinalThrowSceneCheck, ValuesThatWouldHangOrBreakTheThrowAreErrorsBeforeTheLevelRuns) {
    struct Case {
        const char* name;
        EndValues values;
        /// Pieces of the one error line expected; none for a level that loads.
        std::vector<std::string> error;
    };
    const std::string bar = "Canvas/PowerBar: TimingBarController: ";
    const std::string ball = "Ball: ThrownBallController: ";
    const std::vector<Case> cases = {
        {"as a level should be", {}, {}},
        {"a sweep of no length", {.barFillTime = 0.0f}, {bar, "m_BarFillTime 0 must be above 0"}},
        {"a negative sweep", {.barFillTime = -1.0f}, {bar, "m_BarFillTime -1 must be above 0"}},
        {"eight hoops", {.hoops = 8}, {ball, "m_EndHoops has 8 of the 9 bonus hoops"}},
        {"one trail", {.tails = 1}, {ball, "m_Tails has 1 of the 2 trails"}},
        {"an aim point level with the ball",
         {.aimZ = 60.0f},
         {ball, "m_EndHoops[4]: its aim point's z 60 is not ahead of the ball's z 60"}},
        {"an aim point behind the ball",
         {.aimZ = 50.0f},
         {ball, "m_EndHoops[4]: its aim point's z 50 is not ahead"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        testing_support::GameSceneText source{"Level1", R"({"tags": [], "layers": ["Default"]})"};
        source.text = EndOfLevel(c.values);
        world.SetSceneSource(&source);
        const bool loaded = world.LoadSceneNow("Level1");
        // Loading must succeed exactly when the case expects no error, so a reported problem that
        // still lets the level load fails here.
        EXPECT_EQ(loaded, c.error.empty());
        if (c.error.empty()) {
            for (const engine::SceneError& e : source.errors)
                ADD_FAILURE() << e.ToString();
            continue;
        }
        // One bad value must give one error, without follow-on messages. Stopping here on another
        // count also protects the access to the first element below.
        ASSERT_EQ(source.errors.size(), 1u);
        const std::string line = source.errors[0].ToString();
        EXPECT_TRUE(line.starts_with("scenes/Level1.scene.json:")) << line;
        for (const std::string& piece : c.error)
            EXPECT_NE(line.find(piece), std::string::npos) << line;
        world.LoadSceneNow("Empty", [](engine::Scene&) {});
        game::GameManager::Instance.Reset();
    }
}

}  // namespace
