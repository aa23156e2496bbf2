// Rigs as data: the formulas of a pose, the checks on a rig's data, and what a broken rig does
// to a scene file and to an animator.

#include "engine/present/animation_rig.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/present/animator.h"
#include "engine/present/rig_expression.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_builder.h"
#include "present_scenes.h"
#include "support/scene_fixture.h"
#include "support/states_rig.h"

namespace engine {
namespace {

using testing::HasSubstr;
using testing_support::Move;
using testing_support::State;
using testing_support::Turn;
using testing_support::Wave;

// The position of a name is the index of its value in Evaluate: "a" reads values[0] and "b" reads
// values[1].
const std::vector<std::string> kWaves = {"a", "b"};

// For formulas that must parse: any error fails the test, with the formula in the message, and
// evaluation goes on regardless.
float Eval(const std::string& text, float a, float b) {
    std::string error;
    const RigExpression e = RigExpression::Parse(text, kWaves, error);
    EXPECT_EQ(error, "") << text;
    const float values[] = {a, b};
    return e.Evaluate(values);
}

// Every row is evaluated with a = 0.5 and b = -0.25. Operators of equal rank group from the left,
// so "1 - 2 - 3" is -4 and not 2, and "8 / 4 / 2" is 1 and not 4. A minus may stand before a name,
// a bracket or another minus: "max(0, -b)" is max(0, 0.25) = 0.25.
TEST(RigExpression, ReadsPrecedenceFunctionsAndNames) {
    struct Case {
        const char* text;
        float expected;
    } cases[] = {
        {"2 * a", 1.0f},
        {"-35 + 2 * a", -34.0f},
        {"1 - 2 - 3", -4.0f},
        {"2 + 3 * 4", 14.0f},
        {"(2 + 3) * 4", 20.0f},
        {"8 / 4 / 2", 1.0f},
        {"-(1 + a)", -1.5f},
        {"- -a", 0.5f},
        {"abs(b)", 0.25f},
        {"max(0, b)", 0.0f},
        {"max(0, -b)", 0.25f},
        {"min(a, b)", -0.25f},
        {"0.07 * abs(b)", 0.0175f},
        {" 12 ", 12.0f},
        {".5", 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Eval(c.text, 0.5f, -0.25f), c.expected) << c.text;
}

TEST(RigExpression, GivesTheSameFloatsAsTheSameFormulaInCode) {
    // Poses are part of what a recorded run replays bit for bit, so a formula may not regroup.
    for (int i = 0; i < 2000; ++i) {
        // Sweeps w through many values between -1 and 1, since a different rounding shows up only
        // for some of them.
        const float w = std::sin(0.37f * static_cast<float>(i));
        const float values[] = {w, 0.0f};
        std::string error;
        const auto same = [&](const char* text, float expected) {
            const float got = RigExpression::Parse(text, kWaves, error).Evaluate(values);
            // Compares the bits and not the values, because 0.0 and -0.0 are equal as floats but
            // would not replay as the same pose.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
                << text << " at " << w;
        };
        // The expected side must stay in float with the same grouping. Writing it as -35 - 35 * w,
        // or with double constants, could round differently in the last bit.
        same("-35 * (1 + a)", -35.0f * (1.0f + w));
        same("-105 - 55 * a", -105.0f - 55.0f * w);
        // At i = 0, w is 0 and -w is -0.0. std::max returns its first argument on a tie, here
        // +0.0, so the product is -0.0; a max that returned the second would give +0.0 and fail.
        same("-25 * max(0, -a)", -25.0f * std::max(0.0f, -w));
        same("0.82 + 0.02 * a", 0.82f + 0.02f * w);
        same("-12 - 2 * a", -12.0f - 2.0f * w);
    }
    EXPECT_TRUE(std::signbit(Eval("-0", 0.0f, 0.0f))) << "a mirrored zero keeps its sign";
}

TEST(RigExpression, AMistakeIsNamedAndTheFormulaIsZero) {
    // An empty error marks a formula that must parse. Twenty brackets around one value are fine,
    // as a bracket holds no value by itself. In the last row each 1 has to wait for the sum in the
    // bracket after it, so the waiting values pile up past the limit of 16.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "an empty formula"},
        {"2 *", "a value is missing at the end"},
        {"2 * beet", "unknown name \"beet\" (the state's waves: a, b)"},
        {"(1 + a", "a \")\" is missing"},
        {"1 + a)", "unexpected \")\""},
        {"1 2", "unexpected \"2\""},
        {"sin(a)", "unknown function \"sin\" (abs, min, max)"},
        {"max(a)", "max takes two values"},
        {"abs(a", "a \")\" is missing after abs(..."},
        {"1e99", "\"1e99\" is not a usable number"},
        {"a # b", "unexpected \"#\""},
        {std::string(20, '(') + "a" + std::string(20, ')'), ""},
        {"1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+a))))))))))))))))",
         "nested deeper than 16 values"},
    };
    for (const Case& c : cases) {
        std::string error;
        const RigExpression e = RigExpression::Parse(c.text, kWaves, error);
        EXPECT_EQ(error, c.error) << c.text;
        const float values[] = {0.5f, 0.5f};
        // Only for rows that expect an error. Both waves are 0.5, so a half-read formula would
        // show: "1 + a)" cut off at the stray bracket would give 1.5 and not 0.
        if (*c.error) {
            EXPECT_EQ(e.Evaluate(values), 0.0f) << c.text;
        }
    }
}

/// A rig that reads cleanly; each case below breaks one thing.
void MakeGood(AnimationRig& rig) {
    // The cases below reach into this rig by index, so the order is fixed: Torso is part and pose
    // 0, ArmL is part and pose 1, Idle is state 0 and Still is state 1. Reordering anything here
    // changes which field they break and the paths in the expected messages.
    rig.m_Parts = {"Torso", "ArmL"};
    rig.m_States = {State("Idle", {Wave("breath", 0.7f)},
                          {Move("Torso", {"0", "0.01 * breath", "0"}),
                           Turn("ArmL", {"-35 + 2 * breath", "0", "12"})}),
                    State("Still")};
}

// MakeGood fills a rig in place so that it also serves a component which already sits on an
// object; this is the variant for a rig that stands alone.
AnimationRig GoodRig() {
    AnimationRig rig;
    MakeGood(rig);
    return rig;
}

TEST(AnimationRigData, EveryMistakeIsNamedByItsField) {
    // Each expected text is a whole message, starting with the path to the broken field. The index
    // in it is that of the later offender: a second "ArmL" pushed after the two parts is reported
    // as m_Parts[2].
    struct Case {
        const char* name;
        void (*breakIt)(AnimationRig&);
        const char* problem;
    } cases[] = {
        {"no parts", [](AnimationRig& r) { r.m_Parts.clear(); },
         "m_Parts: a rig moves at least one part"},
        {"a part twice", [](AnimationRig& r) { r.m_Parts.push_back("ArmL"); },
         "m_Parts[2]: \"ArmL\" is listed twice"},
        {"no states", [](AnimationRig& r) { r.m_States.clear(); },
         "m_States: a rig has at least one state"},
        {"a state twice", [](AnimationRig& r) { r.m_States[1].m_Name = "Idle"; },
         "m_States[1].m_Name: \"Idle\" is a state already"},
        {"an unnamed state", [](AnimationRig& r) { r.m_States[1].m_Name.clear(); },
         "m_States[1].m_Name: empty"},
        {"a wave that is no name", [](AnimationRig& r) { r.m_States[0].m_Waves[0].m_Name = "2x"; },
         "m_States[0].m_Waves[0].m_Name: \"2x\" is not a name (letters, digits, _)"},
        {"a wave twice",
         [](AnimationRig& r) { r.m_States[0].m_Waves.push_back(Wave("breath", 1.0f)); },
         "m_States[0].m_Waves[1].m_Name: \"breath\" is a wave already"},
        {"an endless wave", [](AnimationRig& r) { r.m_States[0].m_Waves[0].m_Hertz = INFINITY; },
         "m_States[0].m_Waves[0]: m_Hertz and m_Phase must be finite"},
        {"a part the rig does not move",
         [](AnimationRig& r) { r.m_States[0].m_Poses[1].m_Part = "ArmR"; },
         "m_States[0].m_Poses[1].m_Part: \"ArmR\" is not in m_Parts"},
        {"a part posed twice", [](AnimationRig& r) { r.m_States[0].m_Poses[1].m_Part = "Torso"; },
         "m_States[0].m_Poses[1].m_Part: \"Torso\" is posed twice in \"Idle\""},
        {"two channels", [](AnimationRig& r) { r.m_States[0].m_Poses[1].m_Turn.pop_back(); },
         "m_States[0].m_Poses[1].m_Turn: three formulas (x, y, z) or none, got 2"},
        {"a bad formula", [](AnimationRig& r) { r.m_States[0].m_Poses[0].m_Move[1] = "breth"; },
         "m_States[0].m_Poses[0].m_Move[1]: unknown name \"breth\" (the state's waves: breath) "
         "in \"breth\""},
        {"another state's wave",
         [](AnimationRig& r) {
             // The wave "breath" belongs to Idle only. Waves are looked up within their own state,
             // so in Still the name is unknown and the list of known waves reads "none".
             r.m_States[1].m_Poses = {Turn("ArmL", {"breath", "0", "0"})};
         },
         "m_States[1].m_Poses[0].m_Turn[0]: unknown name \"breath\" (the state's waves: none) "
         "in \"breath\""},
    };
    // The unbroken rig has to be free of problems first, or a message found below might not come
    // from the case's own change.
    EXPECT_THAT(GoodRig().Problems(), testing::IsEmpty());
    for (const Case& c : cases) {
        AnimationRig rig = GoodRig();
        c.breakIt(rig);
        // Some mistakes make others (a part list left empty leaves every pose without its part).
        EXPECT_THAT(rig.Problems(), testing::Contains(c.problem)) << c.name;
    }
}

TEST(AnimationRigData, AStatePosesOnlyItsPartsAndAnUnknownOneIsAtRest) {
    const AnimationRig rig = GoodRig();
    Pose pose;
    // At 0.7 Hz a quarter period is 0.25 / 0.7, about 0.357 seconds, where the sine reaches 1; the
    // torso's "0.01 * breath" is then 0.01.
    rig.Evaluate(0, 0.25f / 0.7f, pose);  // a quarter period: breath is 1
    ASSERT_EQ(pose.parts.size(), 2u);
    EXPECT_NEAR(pose.parts[0].offset.y, 0.01f, 1e-6f);
    EXPECT_EQ(pose.parts[0].rotation, glm::quat(1, 0, 0, 0)) << "the torso only moves";
    EXPECT_EQ(pose.parts[1].offset, glm::vec3(0.0f)) << "the arm only turns";
    EXPECT_NE(pose.parts[1].rotation, glm::quat(1, 0, 0, 0));
    // State 1 is Still, which poses no part; 2 is one past the last state and -1 is before the
    // first. All three must give the rest pose.
    for (int state : {1, 2, -1}) {
        // The same Pose is used again and still holds Idle's values on the first round, so
        // Evaluate has to reset every part and not only write those that the state poses.
        rig.Evaluate(state, 1.0f, pose);
        ASSERT_EQ(pose.parts.size(), 2u);
        for (const PartPose& part : pose.parts) {
            EXPECT_EQ(part.offset, glm::vec3(0.0f)) << state;
            EXPECT_EQ(part.rotation, glm::quat(1, 0, 0, 0)) << state;
        }
    }
}

using BrokenRig = testing_support::SceneFixture;

TEST_F(BrokenRig, AnAnimatorOnABrokenRigSaysSoOnceAndPosesNothing) {
    GameObject& model = Make("Model");
    Transform& arm = Make("ArmL", &model).GetTransform();
    // The model is inactive while it is put together, so the animator goes live only at
    // SetActive(true) below, when the rig is already broken and the log is being captured.
    model.SetActive(false);
    auto& rig = Add<AnimationRig>(model);
    MakeGood(rig);
    rig.m_States[0].m_Poses[1].m_Turn[0] = "-35 +";
    auto& animator = Add<Animator>(model);
    animator.m_Rig = &rig;
    LogCapture log;
    model.SetActive(true);
    // Two requests and five frames give the animator many chances to complain again, yet the count
    // at the end allows one error. Both states are refused, even Still, whose own data is good:
    // one bad formula makes the whole rig unusable.
    animator.Play("Still");
    animator.CrossFade("Idle", 0.2f);
    Frames(5);
    EXPECT_EQ(arm.LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(animator.CurrentState(), "");
    EXPECT_EQ(animator.Rig(), nullptr);
    // Each error must be the expected one, and there must be exactly one, so neither a repeat nor
    // an unrelated error goes unnoticed.
    int errors = 0;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) {
            ++errors;
            EXPECT_THAT(line.text, HasSubstr("rig \"Model\" cannot be used: m_States[0].m_Poses[1]"
                                             ".m_Turn[0]: a value is missing at the end"));
        }
    EXPECT_EQ(errors, 1);
}

/// A rig prefab used by a scene's animator (or, without `animator`, checked on its own), read
/// through the scene builder.
std::vector<std::string> BuildErrors(const std::string& rigComponent,
                                     const std::optional<std::string>& animator) {
    const std::map<std::string, std::string> files = {
        {"prefabs/Rig.prefab.json",
         "// a rig\n{\n  \"name\": \"Rig\",\n  \"components\": {\n    \"AnimationRig\": " +
             rigComponent + "\n  }\n}"},
    };
    ProjectSettings settings;
    // Shared by the settings and the builder, so a mistake in the project text would also show up
    // in the result.
    std::vector<SceneError> errors;
    settings.Parse(R"({"tags": [], "layers": ["Default"]})", "assets/project.json", errors);
    const SceneBuilder builder(settings, present_scenes::Registry(),
                               [&](const std::string& file, std::string& text) {
                                   // Stands in for the disk: only the rig prefab can be read, and
                                   // any other file counts as missing.
                                   const auto it = files.find(file);
                                   if (it == files.end()) return false;
                                   text = it->second;
                                   return true;
                               });
    World world;
    // The builder puts its objects into an existing scene, so an empty one is loaded first.
    world.LoadSceneNow("Empty", [](Scene&) {});
    if (animator) {
        builder.BuildSceneText("scenes/Level1.scene.json",
                               "{\"objects\": [\n  {\"name\": \"Model\",\n   \"components\": "
                               "{\"Animator\": " +
                                   *animator + "}}\n]}",
                               world.GetScene(), nullptr, errors);
    } else {
        builder.CheckPrefab("prefabs/Rig.prefab.json", world.GetScene(), nullptr, errors);
    }
    std::vector<std::string> lines;
    for (const SceneError& e : errors)
        lines.push_back(e.ToString());
    return lines;
}

TEST(AnimationRigFile, MistakesInARigFileNameTheFileTheObjectAndTheField) {
    const std::string good =
        R"({"m_Parts": ["ArmL"], "m_States": [{"m_Name": "Idle", "m_Poses": [
              {"m_Part": "ArmL", "m_Turn": ["-35", "0", "12"]}]}]})";
    EXPECT_THAT(BuildErrors(good, R"({"m_Rig": {"prefab": "Rig"}})"), testing::IsEmpty());
    // The misspelt state can only be found by comparing the animator with its rig, and the error
    // points at the Animator's value as a whole, 3:31, with the field named in the text.
    EXPECT_THAT(BuildErrors(good, R"({"m_Rig": {"prefab": "Rig"}, "m_DefaultState": "Idel"})"),
                testing::ElementsAre("scenes/Level1.scene.json:3:31: Model: Animator: "
                                     "m_DefaultState: rig \"Rig\" has no state \"Idel\""));
    EXPECT_THAT(BuildErrors(good, "{}"),
                testing::ElementsAre("scenes/Level1.scene.json:3:31: Model: Animator: m_Rig: no "
                                     "animation rig"));
    // The formula has two mistakes, an unknown name and a missing bracket. Reading stops at the
    // first, so only "beat" is reported.
    const std::string broken =
        R"({"m_Parts": ["ArmL"], "m_States": [{"m_Name": "Idle", "m_Poses": [
              {"m_Part": "ArmL", "m_Turn": ["-35 * (1 + beat", "0", "12"]}]}]})";
    // One mistake gives two errors, in this order: the cause, at its place in the prefab file, and
    // then the scene's use of that prefab, at the value of m_Rig.
    EXPECT_THAT(
        BuildErrors(broken, R"({"m_Rig": {"prefab": "Rig"}})"),
        testing::ElementsAre(
            "prefabs/Rig.prefab.json:5:21: Rig: AnimationRig: m_States[0].m_Poses[0].m_Turn[0]: "
            "unknown name \"beat\" (the state's waves: none) in \"-35 * (1 + beat\"",
            "scenes/Level1.scene.json:3:41: Model: Animator.m_Rig: uses prefab \"Rig\", which is "
            "broken by the errors in prefabs/Rig.prefab.json"));
    // Without a scene only the cause remains, since nothing uses the prefab.
    EXPECT_THAT(BuildErrors(broken, std::nullopt),
                testing::ElementsAre(HasSubstr("prefabs/Rig.prefab.json:5:21: Rig: AnimationRig: "
                                               "m_States[0].m_Poses[0].m_Turn[0]: unknown name")))
        << "a rig file checked by itself";
}

}  // namespace
}  // namespace engine
