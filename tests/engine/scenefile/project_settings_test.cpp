/*
 * Checks how ProjectSettings reads its lists of tags and layers from JSON, through Parse for text
 * and Load for a file. Lookups are tried on good settings, including the project's own file;
 * broken ones must give exact error lines and leave no layers behind.
 */
#include "engine/scenefile/project_settings.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

TEST(ProjectSettingsTest, NamesLayersByPositionAndKnowsTags) {
    ProjectSettings s;
    std::vector<SceneError> errors;
    ASSERT_TRUE(s.Parse(R"({"tags": ["Player", "Hoop"], "layers": ["Default", "Ground", "UI"]})",
                        "assets/project.json", errors));
    EXPECT_EQ(s.LayerIndex("Default"), 0);
    EXPECT_EQ(s.LayerIndex("UI"), 2);
    // Names are matched with their letter case, and -1 means that there is no such layer.
    EXPECT_EQ(s.LayerIndex("ui"), -1);
    EXPECT_EQ(s.LayerName(1), "Ground");
    EXPECT_EQ(s.LayerName(3), "");
    EXPECT_EQ(s.LayerName(-1), "");
    EXPECT_TRUE(s.HasTag("Hoop"));
    // "Untagged" is known without being in the list.
    EXPECT_TRUE(s.HasTag("Untagged"));
    EXPECT_FALSE(s.HasTag("hoop"));
}

TEST(ProjectSettingsTest, TheRepositorysSettingsNameWhatLevelsUse) {
    ProjectSettings s;
    std::vector<SceneError> errors;
    ASSERT_TRUE(s.Load(std::string(HOOP_SOURCE_DIR) + "/assets/project.json", "assets/project.json",
                       errors));
    for (const char* tag : {"Player", "Hoop"})
        EXPECT_TRUE(s.HasTag(tag)) << tag;
    EXPECT_EQ(s.LayerIndex("Default"), 0);
    // Default holds index 0 and an unknown name gives -1, so "greater than 0" means both known and
    // distinct from Default.
    for (const char* layer : {"Ground", "Runner", "Hoop", "Ball", "UI", "Obstacle"})
        EXPECT_GT(s.LayerIndex(layer), 0) << layer;
}

struct BadSettings {
    std::string text;
    std::vector<std::string> errors;
};

TEST(ProjectSettingsTest, BrokenSettingsNameTheFieldAndKeepNothing) {
    std::string tooMany = R"({"layers": [)";
    // 33 names are one more than the 32 that fit a mask.
    for (int i = 0; i < 33; ++i)
        tooMany += (i ? ", " : "") + ("\"L" + std::to_string(i) + "\"");
    tooMany += "]}";
    // The expected lines follow the order of their places in the text. Leaving "tags" out is
    // accepted, as the case with "colours" shows, while leaving "layers" out is an error.
    const BadSettings cases[] = {
        {R"({"tags": ["A"]})", {"p.json:1:1: -: layers: the list of layers is missing"}},
        {R"({"layers": ["Default", "Ground", "Default"], "tags": "Player"})",
         {"p.json:1:34: -: layers[2]: \"Default\" is listed twice",
          "p.json:1:54: -: tags: expected a list of names, got a string"}},
        {R"({"layers": ["Default", ""], "colours": []})",
         {"p.json:1:24: -: layers[1]: expected a non-empty name",
          "p.json:1:40: -: colours: unknown setting (expected tags or layers)"}},
        {tooMany, {"p.json:1:12: -: layers: 33 layers named; at most 32 fit a mask"}},
        {"[]", {"p.json:1:1: expected an object with tags and layers"}},
        {"{\n\"layers\": [}",
         {"p.json:2:12: unexpected character (a value is a number, a \"string\", "
          "true, false, null, a [list] or an {object})"}},
    };
    for (const BadSettings& c : cases) {
        SCOPED_TRACE(c.text);
        ProjectSettings s;
        std::vector<SceneError> errors;
        EXPECT_FALSE(s.Parse(c.text, "p.json", errors));
        std::vector<std::string> lines;
        for (const auto& e : errors)
            lines.push_back(e.ToString());
        EXPECT_EQ(lines, c.errors);
        // Even names read before the mistake, such as "Default", must not be kept.
        EXPECT_TRUE(s.Layers().empty());
    }
}

}  // namespace
}  // namespace engine
