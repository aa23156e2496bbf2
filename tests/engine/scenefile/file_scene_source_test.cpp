/*
 * Loads scenes and prefabs from JSON files through a real World and checks both the result and the
 * exact text of the errors. The same content is also put through RunSceneCheck, which reports to a
 * stream and returns 0 or 1 instead of loading a scene. Tests of good and broken content read the
 * shared data folder; those needing odd files or settings build a folder of their own. A failed
 * load must leave the current scene alone and its errors in LastErrors.
 */
#include "engine/scenefile/file_scene_source.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/temp_dir.h"
#include "engine/scenefile/scene_check.h"
#include "engine/scenefile/text_file.h"
#include "engine/world/world.h"
#include "scene_test_types.h"

namespace scenefile_test {
namespace {

using testing::ElementsAre;

const std::filesystem::path kData = SCENEFILE_TEST_DATA;

TEST(FileSceneSourceTest, FindsScenesByNameOnly) {
    engine::FileSceneSource source(kData, TestRegistry());
    EXPECT_TRUE(source.HasScene("Good"));
    EXPECT_FALSE(source.HasScene("Missing"));
    // As a path this would lead to the very file that "Good" finds, but a scene is asked for by
    // name, so anything that walks through folders is refused.
    EXPECT_FALSE(source.HasScene("../scenes/Good"));
    EXPECT_FALSE(source.HasScene(""));
}

TEST(FileSceneSourceTest, LoadsASceneWithItsPrefabsFromDisk) {
    engine::World world;
    engine::FileSceneSource source(kData, TestRegistry());
    world.SetSceneSource(&source);
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadSceneNow("Good"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "scene loaded: Good"));
    engine::Scene& scene = world.GetScene();
    const Everything* e = scene.FindObject("Player")->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_Mode, Mode::Running);
    // Both hoops have a Ring, so the reference must be resolved by its whole path. The ids below,
    // 4 for Hoop2 and 3 for Hoop1, tell the two apart.
    EXPECT_EQ(e->m_Target.Get(), scene.FindObject("Hoop2/Ring")->GetComponent<Target>());
    EXPECT_EQ(e->m_Target->m_Id, 4);
    EXPECT_EQ(scene.FindObject("Hoop1/Ring")->GetComponent<Target>()->m_Id, 3);
    EXPECT_EQ(scene.FindObject("Hoop1")->Tag(), "Hoop");
    EXPECT_EQ(scene.FindObject("Player")->Layer(), 2);
    ASSERT_NE(source.Settings(), nullptr);
    // The layer's index in the settings is the number the Player carries above.
    EXPECT_EQ(source.Settings()->LayerIndex("Runner"), 2);
}

// The errors of Broken in file order, each as file:line:column, then the object and the field. The
// loader and the checker are both held to these lines, so a change of wording has to be made here
// once.
const std::vector<std::string> kBrokenLines = {
    "scenes/Broken.scene.json:5:20: Player: tag: unknown tag \"Runner\" (tags are listed in "
    "assets/project.json)",
    "scenes/Broken.scene.json:7:44: Player: Everything.m_Target: no object at \"Hoop9/Ring\""};

TEST(FileSceneSourceTest, BrokenSceneLogsEveryErrorAndIsNotLoaded) {
    engine::World world;
    engine::FileSceneSource source(kData, TestRegistry());
    world.SetSceneSource(&source);
    // Gives the world a scene to keep, so the name checked after the failed load means something.
    world.LoadSceneNow("Start", [](engine::Scene&) {});
    engine::LogCapture log;
    EXPECT_FALSE(world.LoadSceneNow("Broken"));
    EXPECT_EQ(world.GetScene().Name(), "Start");
    for (const std::string& line : kBrokenLines)
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, line)) << line;
    // Both mistakes are reported from one attempt; the first does not stop the reading.
    ASSERT_EQ(source.LastErrors().size(), 2u);
}

TEST(FileSceneSourceTest, MissingProjectSettingsFailEveryBuild) {
    const auto root = std::filesystem::temp_directory_path() / "hoop_scenefile_no_settings";
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes/Level1.scene.json") << R"({"objects": []})";
    engine::World world;
    engine::FileSceneSource source(root, TestRegistry());
    world.SetSceneSource(&source);
    // Looking up the name needs no settings, so it succeeds; building the scene is what fails.
    EXPECT_TRUE(source.HasScene("Level1"));
    EXPECT_FALSE(world.LoadSceneNow("Level1"));
    ASSERT_EQ(source.LastErrors().size(), 1u);
    EXPECT_EQ(source.LastErrors()[0].ToString(),
              "assets/project.json: cannot read the project settings");
    std::filesystem::remove_all(root);
}

// A content folder with the test project's settings and one scene that uses the prefab "P".
class Content {
public:
    // The folders have to exist before the copy and the stream below, as neither creates missing
    // parents. The prefab P itself is left out, and the test puts its odd file in that place.
    Content() {
        for (const char* folder : {"scenes", "prefabs", "assets"})
            std::filesystem::create_directories(m_Dir.Path() / folder);
        std::filesystem::copy_file(kData / "assets/project.json",
                                   m_Dir.Path() / "assets/project.json");
        std::ofstream(m_Dir.Path() / "scenes/UsesP.scene.json")
            << R"({"objects": [{"name": "A", "prefab": "P"}]})";
    }
    const std::filesystem::path& Root() const { return m_Dir.Path(); }

private:
    platform_test::TempDir m_Dir;
};

// Tries four kinds of unusable file, each once as the scene itself and once as a prefab the scene
// needs. Opening a FIFO for reading normally blocks until someone writes to it, so the loader has
// to find out the kind of file without such a wait, or this test would hang.
TEST(FileSceneSourceTest, AFileThatIsNotAReadableFileIsNamedForWhatItIsWithoutWaitingOnIt) {
    struct Case {
        const char* kind;
        const char* said;
    };
    const Case cases[] = {{"fifo", "is a FIFO"},
                          {"folder", "is a folder"},
                          {"link loop", "is a loop of symbolic links"},
                          {"too large", "over the limit of 4 MiB"}};
    for (const Case& c : cases) {
        for (const bool prefab : {false, true}) {
            SCOPED_TRACE(std::string(c.kind) + (prefab ? " prefab" : " scene"));
            Content content;
            const auto at =
                content.Root() / (prefab ? "prefabs/P.prefab.json" : "scenes/Odd.scene.json");
            // Made a std::string so that the comparisons below are by text and not by pointer.
            const std::string kind = c.kind;
            if (kind == "fifo") {
                ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            }
            if (kind == "folder") std::filesystem::create_directory(at);
            if (kind == "link loop") {
                // The two links point at each other, so following either never reaches a file. The
                // first dangles until the second is made, which a symbolic link may do.
                std::filesystem::create_symlink(at.string() + ".2", at);
                std::filesystem::create_symlink(at, at.string() + ".2");
            }
            if (kind == "too large") {
                // The JSON is well formed and the padding alone already fills the limit, so the
                // text around it takes the file over. Size is then the one reason to refuse it.
                std::ofstream(at) << R"({"objects": [], "pad": ")"
                                  << std::string(engine::scenefile::kMaxContentFileBytes, ' ')
                                  << R"("})";
            }
            engine::World world;
            engine::FileSceneSource source(content.Root(), TestRegistry());
            world.SetSceneSource(&source);
            engine::LogCapture log;
            EXPECT_FALSE(world.LoadSceneNow(prefab ? "UsesP" : "Odd"));
            // The file is there, though unusable, and must not be reported as a scene that does
            // not exist.
            EXPECT_FALSE(log.Contains("no scene named"));
            ASSERT_EQ(source.LastErrors().size(), 1u);
            EXPECT_THAT(source.LastErrors()[0].ToString(), testing::HasSubstr(c.said));
        }
    }
}

TEST(SceneCheckTest, ChecksEverySceneAndPrefabWhenNoFileIsNamed) {
    std::ostringstream out;
    EXPECT_EQ(engine::RunSceneCheck({}, out, kData, TestRegistry()), 1);
    // The whole output is compared, so the good scene and the prefab in the folder must add no
    // line of their own.
    EXPECT_EQ(out.str(), kBrokenLines[0] + "\n" + kBrokenLines[1] + "\n");
}

TEST(SceneCheckTest, FilesListedFromTheDataFolderAreCheckedThereWhereverTheCheckRuns) {
    // Started inside another tree whose scenes/ holds a file of the same name, good there.
    Content elsewhere;
    // Good content under the name Broken: if the check read from the current folder, it would find
    // no error and return 0.
    std::filesystem::copy_file(kData / "scenes/Good.scene.json",
                               elsewhere.Root() / "scenes/Broken.scene.json");
    std::filesystem::copy_file(kData / "prefabs/Hoop.prefab.json",
                               elsewhere.Root() / "prefabs/Hoop.prefab.json");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Root());
    std::ostringstream out;
    const int code = engine::RunSceneCheck({}, out, kData, TestRegistry());
    // The current folder belongs to the whole process, so it is put back before anything is
    // compared and later tests find it as it was.
    std::filesystem::current_path(before);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(out.str(), kBrokenLines[0] + "\n" + kBrokenLines[1] + "\n");
}

TEST(SceneCheckTest, NamedFilesAreFoundAsGivenOrUnderTheDataFolder) {
    struct Case {
        std::string file;
        int code;
        std::string output;
    };
    // Good files give code 0 and no output, whether named relative to the data folder or by the
    // full path. A missing file and one of another kind each give a line of their own and code 1.
    const Case cases[] = {
        {"scenes/Good.scene.json", 0, ""},
        {(kData / "scenes/Good.scene.json").string(), 0, ""},
        {"prefabs/Hoop.prefab.json", 0, ""},
        {"scenes/Broken.scene.json", 1, kBrokenLines[0] + "\n" + kBrokenLines[1] + "\n"},
        {"scenes/Nowhere.scene.json", 1, "scenes/Nowhere.scene.json: no such scene file\n"},
        {"assets/project.json", 1,
         "assets/project.json: not a scene (.scene.json) or prefab (.prefab.json)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream out;
        EXPECT_EQ(engine::RunSceneCheck({c.file}, out, kData, TestRegistry()), c.code);
        EXPECT_EQ(out.str(), c.output);
    }
}

TEST(SceneCheckTest, AMisspeltPrefabGetsTheNearestOneInTheDataFolder) {
    const auto root = std::filesystem::temp_directory_path() / "hoop_scenefile_prefab_slip";
    // A run that was cut short may have left the folder behind, and copy_file throws when its
    // target already exists.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::copy_file(kData / "assets/project.json", root / "project.json");
    std::filesystem::create_directories(root / "assets");
    std::filesystem::rename(root / "project.json", root / "assets/project.json");
    std::filesystem::copy_file(kData / "prefabs/Hoop.prefab.json",
                               root / "prefabs/Hoop.prefab.json");
    std::ofstream(root / "scenes/L.scene.json") << R"({"objects": [{"prefab": "Hop"}]})";
    // Column 25 is the opening quote of "Hop", the value and not its key. The object has no name
    // of its own, so the message calls it by its prefab.
    const std::string line =
        "scenes/L.scene.json:1:25: Hop: prefab: no prefab named \"Hop\" "
        "(prefabs/Hop.prefab.json), did you mean \"Hoop\"?";
    std::ostringstream out;
    EXPECT_EQ(engine::RunSceneCheck({}, out, root, TestRegistry()), 1);
    EXPECT_EQ(out.str(), line + "\n");

    engine::World world;
    engine::FileSceneSource source(root, TestRegistry());
    world.SetSceneSource(&source);
    engine::LogCapture log;
    EXPECT_FALSE(world.LoadSceneNow("L"));
    ASSERT_EQ(source.LastErrors().size(), 1u);
    // The loader must give the same line as the checker, suggestion included.
    EXPECT_EQ(source.LastErrors()[0].ToString(), line);
    std::filesystem::remove_all(root);
}

TEST(SceneCheckTest, CheckingRunsNoComponentHook) {
    const auto root = std::filesystem::temp_directory_path() / "hoop_scenefile_check_hooks";
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "assets");
    // Settings are needed even for this small scene, as a check without them would fail before it
    // got to the component.
    std::ofstream(root / "assets/project.json") << R"({"layers": ["Default"]})";
    std::ofstream(root / "scenes/L.scene.json")
        << R"({"objects": [{"name": "A", "components": {"Listener": {}}}]})";
    // The channel is static and may hold handlers from earlier tests; cleared, it makes the count
    // below speak for this check alone.
    Listener::s_Channel.Clear();
    std::ostringstream out;
    EXPECT_EQ(engine::RunSceneCheck({}, out, root, TestRegistry()), 0) << out.str();
    // The check succeeded with a Listener in the scene, yet nothing was subscribed to the channel.
    EXPECT_EQ(Listener::s_Channel.HandlerCount(), 0u);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace scenefile_test
