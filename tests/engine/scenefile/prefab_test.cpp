/*
 * Loads scenes built from prefabs, all held in memory as JSON text, and checks the objects that
 * result. A test puts its prefabs into the source, loads a scene that uses them, then looks
 * objects up by paths such as "H1/Rim/Glow". Covered are plain instances, overrides, variants,
 * prefabs used as field values, and the limits on how deep prefabs and objects may nest.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/world/world.h"
#include "scene_test_types.h"

namespace scenefile_test {
namespace {

/// A hoop with a rim (itself a prefab) and a net; its Everything points inside itself.
class PrefabTest : public MemoryWorldTest {
protected:
    // Paths in a prefab start at its own root: "Net" and "Rim" are children of Hoop, and "." is
    // the root itself. The Rim child is given no name here, so it keeps the one from its prefab
    // and is found as "Hoop/Rim".
    PrefabTest() {
        source.Prefab("Rim", R"({"name": "Rim", "layer": "Ground",
            "components": {"Target": {"m_Id": 5}},
            "children": [{"name": "Glow", "components": {"Target": {"m_Id": 50}}}]})");
        source.Prefab("Hoop", R"({
            "name": "Hoop", "tag": "Hoop", "position": [0, 3, 0],
            "components": {"Everything": {"m_Count": 1, "m_Label": "hoop",
                                          "m_Object": "Net", "m_Target": "Rim",
                                          "m_Hand": "."}},
            "children": [
                {"prefab": "Rim"},
                {"name": "Net", "components": {"Target": {"m_Id": 7}}}
            ]})");
    }
};

TEST_F(PrefabTest, InstancesTakeThePrefabAndReferToTheirOwnInsides) {
    // Two instances are needed to show that references are resolved for each one. With a single
    // instance, a reference shared through the prefab could go unnoticed.
    engine::Scene& scene = Load(R"({"objects": [
        {"prefab": "Hoop", "name": "H1"},
        {"prefab": "Hoop", "name": "H2", "position": [0, 0, 10]}]})");
    for (const char* name : {"H1", "H2"}) {
        SCOPED_TRACE(name);
        const std::string root = name;
        const Everything& e = Get<Everything>(root);
        EXPECT_EQ(e.m_Label, "hoop");
        EXPECT_EQ(e.m_Object.Get(), scene.FindObject(root + "/Net"));
        EXPECT_EQ(e.m_Target.Get(), &Get<Target>(root + "/Rim"));
        EXPECT_EQ(e.m_Hand.Get(), &scene.FindObject(root)->GetTransform());
        EXPECT_EQ(scene.FindObject(root)->Tag(), "Hoop");
        EXPECT_EQ(Get<Target>(root + "/Rim/Glow").m_Id, 50);
        // Layer 1 is "Ground", which is set only in the Rim prefab, so it has to come through Hoop
        // into the scene.
        EXPECT_EQ(scene.FindObject(root + "/Rim")->Layer(), 1);
    }
    // H1 gives no position and keeps the prefab's. H2's position replaces it whole: y becomes 0
    // and does not stay at 3.
    EXPECT_EQ(scene.FindObject("H1")->GetTransform().LocalPosition(), glm::vec3(0, 3, 0));
    EXPECT_EQ(scene.FindObject("H2")->GetTransform().LocalPosition(), glm::vec3(0, 0, 10));
}

TEST_F(PrefabTest, OverridesReachRootChildrenAndNestedPrefabsOfOneInstanceOnly) {
    // H1 changes its prefab in three ways: keys beside "prefab" act on the root, "overrides"
    // reaches objects inside by their path from the root, and "children" adds new ones. H2 uses
    // the same prefab unchanged and serves as the control.
    engine::Scene& scene = Load(R"({"objects": [
        {"name": "Outside"},
        {"prefab": "Hoop", "name": "H1", "rotation": [0, 0, 90], "layer": "Runner",
         "components": {"Everything": {"m_Count": 2, "m_Object": "Outside"},
                        "Other": {}},
         "overrides": {
             "Net": {"active": false, "components": {"Target": {"m_Id": 8}}},
             "Rim/Glow": {"position": [1, 1, 1], "components": {"Target": {"m_Id": 51}}}
         },
         "children": [{"name": "Extra", "components": {"Target": {"m_Id": 9}}}]},
        {"prefab": "Hoop", "name": "H2"}]})");
    const Everything& e = Get<Everything>("H1");
    EXPECT_EQ(e.m_Count, 2);
    EXPECT_EQ(e.m_Label, "hoop") << "a field not overridden keeps the prefab's value";
    EXPECT_EQ(e.m_Object.Get(), scene.FindObject("Outside")) << "overrides use scene paths";
    // This field is not overridden, so its "Rim" is still looked up inside the instance, although
    // m_Object beside it now points out into the scene.
    EXPECT_EQ(e.m_Target.Get(), &Get<Target>("H1/Rim"));
    // Hoop has no Other, so naming a component that the prefab lacks adds it to the instance.
    EXPECT_NE(scene.FindObject("H1")->GetComponent<Other>(), nullptr);
    EXPECT_EQ(scene.FindObject("H1")->Layer(), 2);
    EXPECT_NEAR(scene.FindObject("H1")->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FALSE(scene.FindObject("H1/Net")->ActiveSelf());
    EXPECT_EQ(Get<Target>("H1/Net").m_Id, 8);
    EXPECT_EQ(Get<Target>("H1/Rim/Glow").m_Id, 51);
    EXPECT_EQ(scene.FindObject("H1/Rim/Glow")->GetTransform().LocalPosition(), glm::vec3(1));
    EXPECT_EQ(Get<Target>("H1/Extra").m_Id, 9);
    // Only the one instance was changed.
    EXPECT_EQ(Get<Everything>("H2").m_Count, 1);
    EXPECT_EQ(Get<Target>("H2/Net").m_Id, 7);
    EXPECT_EQ(Get<Target>("H2/Rim/Glow").m_Id, 50);
    EXPECT_TRUE(scene.FindObject("H2/Net")->ActiveSelf());
    EXPECT_EQ(scene.FindObject("H2/Extra"), nullptr);
    EXPECT_EQ(scene.FindObject("H2")->GetComponent<Other>(), nullptr);
}

TEST_F(PrefabTest, APrefabMayBeAVariantOfAnother) {
    // The root of GoldHoop is itself an instance of Hoop, so two layers of changes meet: m_Label
    // and the Rim's m_Id (5 becomes 500) come from the variant, and m_Count stays 1 from Hoop.
    source.Prefab("GoldHoop", R"({"prefab": "Hoop", "name": "GoldHoop",
        "components": {"Everything": {"m_Label": "gold"}},
        "overrides": {"Rim": {"components": {"Target": {"m_Id": 500}}}}})");
    // The scene gives no name, so the object takes the variant's, "GoldHoop", and not "Hoop".
    engine::Scene& scene = Load(R"({"objects": [{"prefab": "GoldHoop"}]})");
    const Everything& e = Get<Everything>("GoldHoop");
    EXPECT_EQ(e.m_Label, "gold");
    EXPECT_EQ(e.m_Count, 1);
    EXPECT_EQ(e.m_Object.Get(), scene.FindObject("GoldHoop/Net"));
    EXPECT_EQ(Get<Target>("GoldHoop/Rim").m_Id, 500);
}

TEST_F(PrefabTest, APrefabAsAFieldValueBecomesOneTemplateOfTheScene) {
    source.Prefab("Coin", R"({"name": "Coin", "tag": "Player",
        "components": {"Everything": {"m_Object": "Shine"}},
        "children": [{"name": "Shine"}]})");
    // Coin is named in two different fields and Hoop in one, so the scene should end up with one
    // template for each of the two prefabs.
    engine::Scene& scene = Load(R"({"objects": [{"name": "Pool", "components": {"Spawner": {
        "Entries": [{"Template": {"prefab": "Coin"}, "Count": 3},
                    {"Template": {"prefab": "Hoop"}}],
        "m_Single": {"prefab": "Coin"}}}}]})");
    const Spawner& s = Get<Spawner>("Pool");
    ASSERT_EQ(s.Entries.size(), 2u);
    engine::GameObject* coin = s.Entries[0].Template.Get();
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->IsTemplate());
    EXPECT_FALSE(coin->ActiveInHierarchy());
    EXPECT_EQ(coin, scene.FindTemplate("Coin"));
    EXPECT_EQ(s.m_Single.Get(), coin) << "one template per prefab";
    EXPECT_EQ(s.Entries[0].Count, 3);
    // The second entry leaves Count out and gets 1, the default of an entry.
    EXPECT_EQ(s.Entries[1].Count, 1);
    EXPECT_EQ(s.Entries[1].Template.Get(), scene.FindTemplate("Hoop"));
    EXPECT_EQ(scene.FindObject("Coin"), nullptr) << "a template is not in the hierarchy";
    // Its inside references point into the template, so copies get their own.
    const Everything& inside = *coin->GetComponent<Everything>();
    ASSERT_NE(inside.m_Object.Get(), nullptr);
    EXPECT_EQ(inside.m_Object->Name(), "Shine");
    EXPECT_EQ(&inside.m_Object->GetTransform().Parent()->GetGameObject(), coin);
    // Shine is Coin's only child, so child 0 of the copy is the object that the copied m_Object
    // must name. A reference still pointing at the template's Shine would fail here.
    engine::GameObject& copy = scene.Instantiate(*coin);
    EXPECT_EQ(copy.GetComponent<Everything>()->m_Object.Get(),
              &copy.GetTransform().GetChild(0)->GetGameObject());
}

TEST_F(PrefabTest, ListOverrideReplacesThePrefabsListWhole) {
    // The prefab's list has two entries, the first with Count 4. Merging entry by entry would
    // leave two entries or carry the 4 over; the checks below rule out both.
    source.Prefab("Launcher", R"({"name": "Launcher", "components": {"Spawner": {
        "Entries": [{"Template": {"prefab": "Hoop"}, "Count": 4}, {"Template": {"prefab": "Rim"}}]}}})");
    Load(R"({"objects": [{"prefab": "Launcher",
        "components": {"Spawner": {"Entries": [{"Template": {"prefab": "Rim"}}]}}}]})");
    const Spawner& s = Get<Spawner>("Launcher");
    ASSERT_EQ(s.Entries.size(), 1u);
    EXPECT_EQ(s.Entries[0].Count, 1) << "the entry starts from the record's default";
    EXPECT_EQ(s.Entries[0].Template->Name(), "Rim");
}

/// A chain of prefabs P0 … P(n-1), each holding the next `levels` objects down inside itself;
/// with `levels` 0 each is a variant of the next.
struct ChainCase {
    const char* name;
    int prefabs;
    // How far below a prefab's root the next one sits: 1 makes it a direct child, 10 puts nine
    // plain objects in between.
    int levels;
    /// Empty when the scene loads; otherwise a part of its one error.
    std::vector<std::string> errorParts;
};

class PrefabChainTest : public testing::TestWithParam<ChainCase> {};

TEST_P(PrefabChainTest, LoadsUpToTheCapAndIsAnErrorPastItNeverACrash) {
    const ChainCase& c = GetParam();
    engine::World world;
    MemorySource source;
    world.SetSceneSource(&source);
    for (int i = 0; i < c.prefabs; ++i) {
        // The last prefab names no further one, which ends the chain: it is a plain object, or
        // holds one called "End".
        const bool last = i + 1 == c.prefabs;
        const std::string self = fmt::format("P{}", i);
        if (c.levels == 0) {
            // fmt reads doubled braces as literal ones, so the JSON braces are doubled in the
            // formatted texts and single in those used as they are.
            source.Prefab(self,
                          last ? fmt::format(R"({{"name": "{}"}})", self)
                               : fmt::format(R"({{"prefab": "P{}", "name": "{}"}})", i + 1, self));
            continue;
        }
        std::string inside =
            last ? R"({"name": "End"})" : fmt::format(R"({{"prefab": "P{}"}})", i + 1);
        // The count starts at 1 because the prefab's own root, added below, is one of the levels.
        // With levels 1 nothing is wrapped.
        for (int level = 1; level < c.levels; ++level)
            inside = fmt::format(R"({{"name": "L", "children": [{}]}})", inside);
        source.Prefab(self, fmt::format(R"({{"name": "{}", "children": [{}]}})", self, inside));
    }
    source.Scene("Level1", R"({"objects": [{"prefab": "P0"}]})");

    engine::LogCapture log;
    const bool loaded = world.LoadSceneNow("Level1");
    if (c.errorParts.empty()) {
        EXPECT_TRUE(loaded) << testing::PrintToString(source.ErrorLines());
        return;
    }
    EXPECT_FALSE(loaded);
    // The one error at the end of the chain, and the scene's object it breaks.
    ASSERT_EQ(source.errors.size(), 2u) << testing::PrintToString(source.ErrorLines());
    for (const std::string& part : c.errorParts)
        EXPECT_THAT(source.errors[0].ToString(), testing::HasSubstr(part));
    // Column 25 is where the value "P0" starts in the scene's text. The expected text stops at
    // "prefabs/P" because the number of the broken file depends on the case.
    EXPECT_THAT(source.errors[1].ToString(),
                testing::StartsWith("scenes/Level1.scene.json:1:25: P0: prefab: uses prefab "
                                    "\"P0\", which is broken by the errors in prefabs/P"));
}

// Two limits are tried from both sides. Counting from P0, P63 is the 64th prefab and still loads,
// while P64 is the 65th and is refused at the place in P63 that names it. Objects are counted
// apart from that: 25 prefabs of 10 levels come to about 250, under the limit of 256, while 64 of
// 60 levels come to about 3840 although the number of prefabs is allowed.
INSTANTIATE_TEST_SUITE_P(
    Depths, PrefabChainTest,
    testing::Values(
        ChainCase{"SixtyFourHeldPrefabs", 64, 1, {}}, ChainCase{"SixtyFourVariants", 64, 0, {}},
        ChainCase{"TwoHundredFiftyObjectsDownThroughPrefabs", 25, 10, {}},
        ChainCase{"SixtyFiveHeldPrefabs",
                  65,
                  1,
                  {"prefabs/P63.prefab.json:1:41: P63/P64: prefab: prefabs are nested deeper than "
                   "64 levels (P0 > P1 > P2 > ",
                   " > P62 > P63 > P64)"}},
        ChainCase{"TenThousandHeldPrefabs", 10000, 1, {"nested deeper than 64 levels"}},
        ChainCase{"TenThousandVariants", 10000, 0, {"nested deeper than 64 levels"}},
        // Under the prefab cap, yet thousands of objects down: the hierarchy is capped too.
        ChainCase{"SixtyFourPrefabsEachSixtyObjectsDeep",
                  64,
                  60,
                  {"children: objects are nested deeper than 256 levels, counting the insides of "
                   "prefabs"}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace scenefile_test
