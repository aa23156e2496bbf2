/*
 * Loads deliberately broken scenes and compares the complete list of reported errors, word for
 * word and in order. Each case is a row with a scene, the prefabs it uses and the lines expected;
 * one test body runs them all. That body first sets up a good scene, then tries to load the broken
 * one over it, and checks that the load fails and the good scene stays in place. Changing the
 * wording of a message or the place it points at therefore means changing the rows here.
 */
#include <gmock/gmock.h>

#include "engine/world/world.h"
#include "scene_test_types.h"

namespace scenefile_test {
namespace {

using testing::ElementsAreArray;

struct BrokenCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits and underscores.
    const char* name;
    std::string scene;
    // Prefab texts by bare name: "Hoop" here shows up in errors as prefabs/Hoop.prefab.json. Empty
    // when the scene uses no prefab or names one that is meant to be missing.
    std::map<std::string, std::string> prefabs;
    // Complete lines in the form file:line:column: object path: field: message. Syntax errors and
    // duplicate keys have no object path, and "-" takes its place when the mistake is in the
    // document's outermost object.
    std::vector<std::string> errors;
};

/// One object named Player with the given components; most cases need nothing more.
std::string Player(const std::string& components, const std::string& extra = "") {
    // The second argument is pasted in before "components", so it has to end with a comma and a
    // space, as in "tag": "Playr", . Without it the first component's key starts at column 48,
    // which helps in working out the expected columns; any text passed there moves them right by
    // its length.
    return R"({"objects": [{"name": "Player", )" + extra + R"("components": {)" + components +
           "}}]}";
}

// The path under which the source reports the scene loaded as "Level1".
const std::string kFile = "scenes/Level1.scene.json";

// Columns count from 1 and mostly point at the value, not its key: in the Targt case the key
// starts at column 48 and the error is at 57, where its {} begins. A duplicate key is reported at
// the repeated key itself. Something missing has no place of its own, so the error goes to a brace
// around it: the object's for a missing name, the component's for an empty required reference,
// even one inside a list entry.
std::vector<BrokenCase> BrokenCases() {
    // A suggestion is expected only for a near miss: "Targt" brings up "Target", but "Nope" gets
    // none. A mistake inside a prefab gives one line in the prefab's file and one more for each
    // scene object that uses it, so two users of a broken Hoop make three lines. In the case of A
    // and B including each other, the error lies in B, where A is named for the second time, and
    // the chain A > B > A is spelled out.
    return {
        {"SyntaxError",
         R"({"objects": [})",
         {},
         {kFile + ":1:14: unexpected character (a value is a number, a \"string\", true, false, "
                  "null, a [list] or an {object})"}},
        {"DuplicateKeysAreAllReported",
         "{\"objects\": [\n  {\"name\": \"A\",\n   \"name\": \"B\",\n   \"active\": true, "
         "\"active\": false}\n]}",
         {},
         {kFile + ":3:4: duplicate key \"name\" (first on line 2)",
          kFile + ":4:20: duplicate key \"active\" (first on line 4)"}},
        {"MissingObjectList",
         R"({"object": []})",
         {},
         {kFile + ":1:1: -: objects: the list of objects is missing",
          kFile + ":1:12: -: object: unknown key (expected objects)"}},
        // References are read after every object is made, so the second line's error is found
        // first; the designer still reads them top to bottom.
        {"ErrorsComeInTheOrderOfTheirPlaces",
         "{\"objects\": [{\"name\": \"A\", \"components\": {\"Everything\": "
         "{\"m_Object\": \"Nowhere\"}}},\n"
         " {\"name\": \"B\", \"components\": {\"Nope\": {}}}]}",
         {},
         {kFile + ":1:70: A: Everything.m_Object: no object at \"Nowhere\"",
          kFile + ":2:39: B: Nope: unknown component"}},
        {"UnknownComponent",
         Player(R"("Targt": {})"),
         {},
         {kFile + ":1:57: Player: Targt: unknown component, did you mean \"Target\"?"}},
        {"UnknownField",
         Player(R"("Target": {"m_Idd": 1})"),
         {},
         {kFile + ":1:68: Player: Target.m_Idd: unknown field, did you mean \"m_Id\"?"}},
        {"UnknownObjectKey",
         Player("", R"("positon": [0, 0, 0], )"),
         {},
         {kFile + ":1:44: Player: positon: unknown key, did you mean \"position\"? (expected name, "
                  "tag, layer, active, "
                  "position, rotation, scale, components, children)"}},
        {"PositionFarPastAnyLevel",
         Player("", R"("position": [0, 1e30, 0], )"),
         {},
         {kFile + ":1:45: Player: position: 1e+30 is too far out: a coordinate lies within "
                  "±100000 units"}},
        {"ObjectWithoutName",
         R"({"objects": [{"active": true}]})",
         {},
         {kFile + ":1:14: ?: name: an object needs a name"}},
        {"WrongValueType",
         Player(R"("Everything": {"m_Count": "seven"})"),
         {},
         {kFile + ":1:74: Player: Everything.m_Count: expected a whole number, got a string"}},
        {"FractionForAWholeNumber",
         Player(R"("Everything": {"m_Count": 1.5})"),
         {},
         {kFile + ":1:74: Player: Everything.m_Count: expected a whole number, got 1.5"}},
        {"ShortVector",
         Player(R"("Everything": {"m_Offset": [1, 2]})"),
         {},
         {kFile + ":1:75: Player: Everything.m_Offset: expected [x, y, z], got a list"}},
        {"ListElementOfWrongType",
         Player(R"("Everything": {"m_Scores": [1, "two"]})"),
         {},
         {kFile + ":1:79: Player: Everything.m_Scores[1]: expected a whole number, got a string"}},
        {"UnknownEnumValue",
         Player(R"("Everything": {"m_Mode": "Runing"})"),
         {},
         {kFile + ":1:73: Player: Everything.m_Mode: unknown value \"Runing\", did you mean "
                  "\"Running\"? (one of: Idling, "
                  "Running, EndGame)"}},
        {"UnknownLayerInMask",
         Player(R"("Everything": {"m_Mask": ["Ground", "Water"]})"),
         {},
         {kFile + ":1:84: Player: Everything.m_Mask: unknown layer \"Water\""}},
        {"ColourOutOfRange",
         Player(R"("Everything": {"m_Tint": [255, 0, 0]})"),
         {},
         {kFile + ":1:73: Player: Everything.m_Tint: colour parts go from 0 to 1, got 255 (or "
                  "write \"#rrggbb\")"}},
        {"MalformedHexColour",
         Player(R"("Everything": {"m_Tint": "#12345"})"),
         {},
         {kFile + ":1:73: Player: Everything.m_Tint: expected a colour: [r, g, b, a] from 0 to 1, "
                  "or \"#rrggbb\" / \"#rrggbbaa\""}},
        {"ReferenceToNoObject",
         Player(R"("Everything": {"m_Object": "Canvas/Menu"})"),
         {},
         {kFile + ":1:75: Player: Everything.m_Object: no object at \"Canvas/Menu\""}},
        {"ReferenceToAnObjectWithoutTheComponent",
         R"({"objects": [{"name": "Player", "components": {"Everything": {"m_Target": "Ball"}}},
                         {"name": "Ball"}]})",
         {},
         {kFile + ":1:75: Player: Everything.m_Target: \"Ball\" has no Target"}},
        {"ExplicitComponentOfTheWrongType",
         R"({"objects": [{"name": "Player", "components": {"Everything":
               {"m_Target": {"object": "Ball", "component": "Other"}}}},
             {"name": "Ball", "components": {"Other": {}}}]})",
         {},
         {kFile + ":2:29: Player: Everything.m_Target: Other is not a Target"}},
        {"RequiredReferenceLeftEmpty",
         Player(R"("Strict": {})"),
         {},
         {kFile + ":1:58: Player: Strict.m_Ball: a required reference is empty"}},
        {"RequiredReferenceInsideAListEntry",
         Player(R"("Spawner": {"Entries": [{"Count": 2}]})"),
         {},
         {kFile + ":1:59: Player: Spawner.Entries[0].Template: a required reference is empty"}},
        {"TypeCheckMessage",
         Player(R"("Strict": {"m_Ball": "Player", "m_Divisor": 0})"),
         {},
         {kFile + ":1:58: Player: Strict: m_Divisor must not be 0"}},
        {"UnknownTag",
         Player("", R"("tag": "Playr", )"),
         {},
         {kFile +
          ":1:40: Player: tag: unknown tag \"Playr\", did you mean \"Player\"? (tags are listed in "
          "assets/project.json)"}},
        {"UnknownLayer",
         Player("", R"("layer": "Runners", )"),
         {},
         {kFile +
          ":1:42: Player: layer: unknown layer \"Runners\", did you mean \"Runner\"? (layers "
          "are listed in "
          "assets/project.json)"}},
        {"ChildPathInErrors",
         R"({"objects": [{"name": "Canvas", "children": [{"name": "Menu", "children": [
               {"name": "Play", "components": {"Target": {"m_Id": true}}}]}]}]})",
         {},
         {kFile + ":2:67: Canvas/Menu/Play: Target.m_Id: expected a whole number, got true/false"}},
        {"MissingPrefab",
         R"({"objects": [{"prefab": "Hop"}]})",
         {},
         {kFile + ":1:25: Hop: prefab: no prefab named \"Hop\" (prefabs/Hop.prefab.json)"}},
        {"MissingPrefabAsAFieldValue",
         Player(R"("Spawner": {"m_Single": {"prefab": "Coin"}})"),
         {},
         {kFile + ":1:72: Player: Spawner.m_Single: no prefab named \"Coin\" "
                  "(prefabs/Coin.prefab.json)"}},
        {"PrefabIncludingItself",
         R"({"objects": [{"prefab": "A"}]})",
         {{"A", R"({"name": "A", "children": [{"prefab": "B"}]})"},
          {"B", R"({"name": "B", "children": [{"prefab": "A"}]})"}},
         {"prefabs/B.prefab.json:1:39: B/A: prefab: prefab \"A\" includes itself (A > B > A)",
          kFile + ":1:25: A: prefab: uses prefab \"A\", which is broken by the errors in "
                  "prefabs/B.prefab.json"}},
        {"OverrideOfAnObjectNotInThePrefab",
         R"({"objects": [{"prefab": "Hoop", "overrides": {"Rimm": {"active": false}}}]})",
         {{"Hoop", R"({"name": "Hoop", "children": [{"name": "Rim"}]})"}},
         {kFile + ":1:55: Hoop: overrides: no object \"Rimm\" inside prefab \"Hoop\""}},
        // The prefab's own mistake once, in its file, and each object of the scene it breaks.
        {"BrokenPrefabUsedTwiceIsReportedOnceWithItsUsers",
         R"({"objects": [{"prefab": "Hoop", "name": "H1"}, {"prefab": "Hoop", "name": "H2"}]})",
         {{"Hoop", "{\"name\": \"Hoop\",\n \"components\": {\"Target\": {\"m_Id\": \"x\"}}}"}},
         {"prefabs/Hoop.prefab.json:2:36: Hoop: Target.m_Id: expected a whole number, got a "
          "string",
          kFile + ":1:25: H1: prefab: uses prefab \"Hoop\", which is broken by the errors in "
                  "prefabs/Hoop.prefab.json",
          kFile + ":1:59: H2: prefab: uses prefab \"Hoop\", which is broken by the errors in "
                  "prefabs/Hoop.prefab.json"}},
        // The variant's root is named as it was when the variant was built, before the scene's
        // instance renamed it.
        {"ErrorInAVariantRenamedByItsInstance",
         R"({"objects": [{"prefab": "GoldHoop", "name": "TheGoldHoopOfTheScene"}]})",
         {{"Hoop", R"({"name": "AHoopWithALongName", "components": {"Target": {"m_Id": 1}}})"},
          {"GoldHoop", R"({"prefab": "Hoop", "components": {"Target": {"m_Id": "x"}}})"}},
         {"prefabs/GoldHoop.prefab.json:1:54: AHoopWithALongName: Target.m_Id: expected a whole "
          "number, got a string",
          kFile + ":1:25: TheGoldHoopOfTheScene: prefab: uses prefab \"GoldHoop\", which is "
                  "broken by the errors in prefabs/GoldHoop.prefab.json"}},
        {"EveryErrorOfTheFileAtOnce",
         "{\"objects\": [\n"
         "  {\"name\": \"Player\", \"tag\": \"Nobody\"},\n"
         "  {\"name\": \"Ball\", \"components\": {\"Nope\": {}}},\n"
         "  {\"name\": \"Hoop\", \"components\": {\"Target\": {\"m_Id\": 1.25}}}\n"
         "]}",
         {},
         {kFile + ":2:29: Player: tag: unknown tag \"Nobody\" (tags are listed in "
                  "assets/project.json)",
          kFile + ":3:43: Ball: Nope: unknown component",
          kFile + ":4:54: Hoop: Target.m_Id: expected a whole number, got 1.25"}},
    };
}

class BrokenSceneTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSceneTest, GivesExactlyItsErrorsAndTheCurrentSceneRunsOn) {
    const BrokenCase& c = GetParam();
    engine::World world;
    MemorySource source;
    world.SetSceneSource(&source);
    // This scene is filled by a callback and needs no text in the source. Keeper is the witness
    // that shows later whether the scene survived.
    world.LoadSceneNow("Start", [](engine::Scene& s) { s.CreateObject("Keeper"); });
    source.Scene("Level1", c.scene);
    // The prefabs have to be in the source before Level1 is loaded, or the cases would report
    // missing prefabs in place of their own errors.
    for (const auto& [name, text] : c.prefabs)
        source.Prefab(name, text);

    engine::LogCapture log;
    EXPECT_FALSE(world.LoadSceneNow("Level1"));
    // The matcher compares number and order as well, so an extra follow-on error fails the test
    // just as a missing one does.
    EXPECT_THAT(source.ErrorLines(), ElementsAreArray(c.errors));
    // A failed load must neither replace the running scene nor take it partly down: its name, its
    // object and that object's active state are all checked.
    EXPECT_EQ(world.GetScene().Name(), "Start");
    // Stops the test here if Keeper is gone, since the next line dereferences the result.
    ASSERT_NE(world.GetScene().FindObject("Keeper"), nullptr);
    EXPECT_TRUE(world.GetScene().FindObject("Keeper")->ActiveInHierarchy());
}

// Each row becomes a test of its own, so one failing case does not hide the others and can be run
// alone by its name.
INSTANTIATE_TEST_SUITE_P(Files, BrokenSceneTest, testing::ValuesIn(BrokenCases()),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace scenefile_test
