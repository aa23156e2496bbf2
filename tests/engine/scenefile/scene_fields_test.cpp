/*
 * Loads small scenes from JSON text written in the tests and checks the resulting objects, field
 * values, references and error lines. Single fields share one parameterised test: a ValueCase
 * supplies the JSON for one Everything component, the test wraps it in a one-object scene, and the
 * case's own check reads the loaded component. The later tests write out whole scenes and look
 * objects up by slash-separated path. Scenes expected to load go through Load; the one expected to
 * fail goes through the source and the world, so that its error lines can be compared.
 */
#include <gmock/gmock.h>

#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "scene_test_types.h"

namespace scenefile_test {
namespace {

using SceneFileTest = MemoryWorldTest;

// One row of the table below. The name becomes the test's suffix, so it must be unique and made of
// letters and digits; fields is a complete JSON object with its braces, so "{}" means nothing
// given.
struct ValueCase {
    const char* name;
    const char* fields;
    std::function<void(const Everything&)> check;
};

class FieldValueTest : public SceneFileTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(FieldValueTest, ValueReachesTheField) {
    const ValueCase& c = GetParam();
    // The std::string is needed because two C string pointers cannot be joined with +. The tail
    // closes the components object, the object E, the objects list and the scene, in that order.
    Load(std::string(R"({"objects": [{"name": "E", "components": {"Everything": )") + c.fields +
         "}}]}");
    c.check(Get<Everything>("E"));
}

// Cases compare untouched fields with a default-constructed component instead of literals, so
// changing a default in the type does not break them.
const Everything kDefaults;

// Worked values for the rows: a layer name sets the bit of its index, whatever the order in the
// list, so Runner (2), Default (0) and Ball (3) give 4 + 1 + 8 = 0b1101. Hex colours use two
// digits per channel divided by 255, so 80 becomes 128 / 255, and alpha is 1 when the last pair or
// the fourth list entry is left out.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldValueTest,
    testing::Values(
        ValueCase{"NothingGivenKeepsEveryDefault", "{}",
                  [](const Everything& e) {
                      EXPECT_EQ(e.m_Count, kDefaults.m_Count);
                      EXPECT_EQ(e.m_Speed, kDefaults.m_Speed);
                      EXPECT_EQ(e.m_Label, kDefaults.m_Label);
                      EXPECT_EQ(e.m_Tint, kDefaults.m_Tint);
                      EXPECT_EQ(e.m_Mask, kDefaults.m_Mask);
                      EXPECT_EQ(e.m_Icon, kDefaults.m_Icon);
                      EXPECT_EQ(e.m_Scores, kDefaults.m_Scores);
                  }},
        ValueCase{"OneFieldGivenLeavesTheOthers", R"({"m_Count": -4})",
                  [](const Everything& e) {
                      EXPECT_EQ(e.m_Count, -4);
                      EXPECT_EQ(e.m_Speed, kDefaults.m_Speed);
                      EXPECT_EQ(e.m_Offset, kDefaults.m_Offset);
                  }},
        ValueCase{"Scalars",
                  R"({"m_Flag": true, "m_Speed": 1e-1, "m_Label": "Sp\u00e9cial \"x\"",
                      "m_Size": [1, 2], "m_Offset": [0.5, -1, 3]})",
                  [](const Everything& e) {
                      EXPECT_TRUE(e.m_Flag);
                      // 0.1 has no exact binary form, so a small rounding difference is allowed;
                      // 0.5 and -1 below are exact and compared with ==.
                      EXPECT_FLOAT_EQ(e.m_Speed, 0.1f);
                      EXPECT_EQ(e.m_Label,
                                "Sp\xc3\xa9"
                                "cial \"x\"");
                      EXPECT_EQ(e.m_Size, glm::vec2(1, 2));
                      EXPECT_EQ(e.m_Offset, glm::vec3(0.5f, -1, 3));
                  }},
        ValueCase{"FloatFieldTakesAWholeNumber", R"({"m_Speed": 3})",
                  [](const Everything& e) { EXPECT_EQ(e.m_Speed, 3.0f); }},
        ValueCase{"EnumByName", R"({"m_Mode": "EndGame"})",
                  [](const Everything& e) { EXPECT_EQ(e.m_Mode, Mode::EndGame); }},
        ValueCase{"MaskFromLayerNames", R"({"m_Mask": ["Runner", "Default", "Ball"]})",
                  [](const Everything& e) { EXPECT_EQ(e.m_Mask.bits, 0b1101u); }},
        ValueCase{"EmptyMask", R"({"m_Mask": []})",
                  [](const Everything& e) { EXPECT_EQ(e.m_Mask.bits, 0u); }},
        ValueCase{"MaskEverything", R"({"m_Mask": "Everything"})",
                  [](const Everything& e) { EXPECT_EQ(e.m_Mask, engine::LayerMask::All()); }},
        ValueCase{
            "ColourFromFourParts", R"({"m_Tint": [1, 0, 0.25, 0.5]})",
            [](const Everything& e) { EXPECT_EQ(e.m_Tint, engine::Color(1, 0, 0.25f, 0.5f)); }},
        ValueCase{"ColourFromThreePartsIsOpaque", R"({"m_Tint": [0, 1, 0]})",
                  [](const Everything& e) { EXPECT_EQ(e.m_Tint, engine::Color(0, 1, 0, 1)); }},
        ValueCase{
            "ColourFromHex", R"({"m_Tint": "#FF8000"})",
            [](const Everything& e) { EXPECT_EQ(e.m_Tint, engine::Color(1, 128 / 255.0f, 0, 1)); }},
        ValueCase{
            "ColourFromHexWithAlpha", R"({"m_Tint": "#00ff0080"})",
            [](const Everything& e) { EXPECT_EQ(e.m_Tint, engine::Color(0, 1, 0, 128 / 255.0f)); }},
        ValueCase{"SpriteByNameAndNone", R"({"m_Icon": "ball_orange"})",
                  [](const Everything& e) { EXPECT_EQ(e.m_Icon.name, "ball_orange"); }},
        ValueCase{"NullSpriteIsNone", R"({"m_Icon": null})",
                  [](const Everything& e) { EXPECT_EQ(e.m_Icon.name, ""); }},
        ValueCase{"ListReplacesTheDefaultWhole", R"({"m_Scores": [9]})",
                  [](const Everything& e) { EXPECT_EQ(e.m_Scores, std::vector<int>{9}); }},
        ValueCase{"EmptyList", R"({"m_Scores": []})",
                  [](const Everything& e) { EXPECT_TRUE(e.m_Scores.empty()); }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(SceneFileTest, ObjectsGetNamesTagsLayersPlacementAndOrder) {
    engine::Scene& scene = Load(R"({
        // Comments are allowed anywhere.
        "objects": [
            {"name": "Player", "tag": "Player", "layer": "Runner",
             "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
             "children": [{"name": "Ball", "layer": "Ball", "scale": [1, 2, 3]}]},
            {"name": "Hidden", "active": false},
            /* a root without components */
            {"name": "Track"}
        ]})");
    // ASSERT stops the test here, since Roots()[2] below needs three entries. Ball is not counted
    // because it is a child of Player.
    ASSERT_EQ(scene.Roots().size(), 3u);
    EXPECT_EQ(scene.Roots()[0]->Name(), "Player");
    EXPECT_EQ(scene.Roots()[2]->Name(), "Track");
    engine::GameObject& player = *scene.FindObject("Player");
    EXPECT_EQ(player.Tag(), "Player");
    EXPECT_EQ(player.Layer(), 2);
    EXPECT_EQ(player.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(player.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    // A single number scales the three axes alike, while Ball below gives one number per axis.
    EXPECT_EQ(player.GetTransform().LocalScale(), glm::vec3(2));
    engine::GameObject& ball = *scene.FindObject("Player/Ball");
    EXPECT_EQ(ball.Layer(), 3);
    // The parent's settings do not pass down: Ball gives no tag and gets the default although
    // Player has one, and its local scale stays (1, 2, 3) under a parent scaled by 2.
    EXPECT_EQ(ball.Tag(), "Untagged");
    EXPECT_EQ(ball.GetTransform().LocalScale(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(ball.ActiveInHierarchy());
    // FindObject must find inactive objects too, because its result is dereferenced straight away.
    EXPECT_FALSE(scene.FindObject("Hidden")->ActiveSelf());
    EXPECT_FALSE(scene.FindObject("Hidden")->ActiveInHierarchy());
}

TEST_F(SceneFileTest, ReferencesResolveToTheNamedObjectsAndComponents) {
    engine::Scene& scene = Load(R"({"objects": [
        {"name": "Player", "components": {"Everything": {
            "m_Object": "Canvas/Menu/Play",
            "m_Hand": "Player/Hand",
            "m_Target": "Canvas/Menu",
            "m_Objects": ["Canvas", null, "Player"]}},
         "children": [{"name": "Hand"}]},
        {"name": "Player", "components": {"Target": {"m_Id": 99}}},
        {"name": "Canvas", "children": [
            {"name": "Menu", "components": {"Other": {}, "Target": {"m_Id": 2}},
             "children": [{"name": "Play"}]}]},
        {"name": "Picker", "components": {"Everything": {
            "m_Target": {"object": "Canvas/Menu", "component": "Target"},
            "m_Hand": {"object": "Canvas", "component": "Transform"}}}}
    ]})");
    // Two roots share the name: a path names the first.
    const Everything& e = Get<Everything>("Player");
    // Canvas comes after Player in the file, so a reference can point to an object that is
    // declared later.
    EXPECT_EQ(e.m_Object.Get(), scene.FindObject("Canvas/Menu/Play"));
    EXPECT_EQ(e.m_Hand.Get(), &scene.FindObject("Player/Hand")->GetTransform());
    // Menu carries Other before Target; the plain path is enough because the field's type picks
    // the component.
    EXPECT_EQ(e.m_Target.Get(), &Get<Target>("Canvas/Menu"));
    EXPECT_EQ(e.m_Target->m_Id, 2);
    ASSERT_EQ(e.m_Objects.size(), 3u);
    EXPECT_EQ(e.m_Objects[0].Get(), scene.FindObject("Canvas"));
    // A null keeps its place in the list as an empty reference, so Player stays at index 2.
    EXPECT_EQ(e.m_Objects[1].Get(), nullptr);
    EXPECT_EQ(e.m_Objects[2].Get(), scene.Roots()[0]);
    const Everything& picker = Get<Everything>("Picker");
    EXPECT_EQ(picker.m_Target.Get(), &Get<Target>("Canvas/Menu"));
    // The long form names the component outright, and Transform works there although this Canvas
    // lists no components.
    EXPECT_EQ(picker.m_Hand.Get(), &scene.FindObject("Canvas")->GetTransform());
}

TEST_F(SceneFileTest, ReferenceToAMissingChildIsAnError) {
    source.Scene("Level1", R"({"objects": [
        {"name": "Player", "components": {"Everything": {"m_Hand": "Player/Hand"}}}]})");
    EXPECT_FALSE(world.LoadSceneNow("Level1"));
    // 2:68 is line and column counted from 1: with the eight spaces of indentation, column 68 of
    // the second line is the opening quote of "Player/Hand". Re-indenting the scene text changes
    // the number. ElementsAre also demands that this is the only error line.
    EXPECT_THAT(source.ErrorLines(),
                testing::ElementsAre("scenes/Level1.scene.json:2:68: Player: Everything.m_Hand: no "
                                     "object at \"Player/Hand\""));
}

TEST_F(SceneFileTest, EngineInterfaceComponentsAreNamedInFiles) {
    Load(R"({"objects": [{"name": "Canvas", "layer": "Default",
        "components": {"Canvas": {"m_ReferenceResolution": [720, 1280]}, "RectTransform": {}},
        "children": [{"name": "Label", "components": {
            "RectTransform": {"m_AnchorMin": [0, 1], "m_SizeDelta": [300, 80]},
            "Text": {"m_Text": "Level 1", "m_Alignment": "Left", "m_Color": "#ffffff"},
            "Image": {"m_Sprite": "panel", "m_RaycastTarget": false}}}]}]})");
    EXPECT_EQ(Get<engine::Canvas>("Canvas").m_ReferenceResolution, glm::vec2(720, 1280));
    EXPECT_EQ(Get<engine::RectTransform>("Canvas/Label").m_SizeDelta, glm::vec2(300, 80));
    EXPECT_EQ(Get<engine::Text>("Canvas/Label").m_Alignment, engine::TextAlignment::Left);
    EXPECT_EQ(Get<engine::Text>("Canvas/Label").GetText(), "Level 1");
    EXPECT_FALSE(Get<engine::Image>("Canvas/Label").m_RaycastTarget);
}

}  // namespace
}  // namespace scenefile_test
