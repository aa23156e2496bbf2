/*
 * Runs a SceneReloader against a temporary copy of the test data and checks when an edited file
 * leads to a reload, what is swapped in and what stays after a failure. The Reloading fixture owns
 * the world, the file source, the reloader and a clock value that moves only when a test or Settle
 * advances it. A test usually edits files and calls Settle: one Update notices the change, the
 * clock jumps by the settling time, and further Updates wait for the background check. The
 * outcome, Errors() and the ring ids in the scene show the result.
 */
#include "engine/scenefile/scene_reloader.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/scene/scene_rule.h"
#include "engine/world/world.h"
#include "scene_test_types.h"

namespace scenefile_test {
namespace {

using engine::SceneReloader;
using Outcome = engine::SceneReloader::Outcome;
using testing::HasSubstr;
namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller goes on. Binary mode keeps newlines as given.
    std::ofstream(path, std::ios::binary) << text;
}

/// Replaces the first `from` in the file with `to`.
void Edit(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = Read(path);
    const auto at = text.find(from);
    // A failed ASSERT returns from Edit only; the calling test goes on with the file unchanged.
    ASSERT_NE(at, std::string::npos) << from << " in " << path;
    Write(path, text.replace(at, from.size(), to));
}

/// A copy of the test data in a temporary folder with the scene "Good" running and a reloader
/// watching it. Time is handed in, so the settling is exact.
struct Reloading {
    engine::ComponentRegistry registry = TestRegistry();
    fs::path root;
    engine::World world;
    std::unique_ptr<engine::FileSceneSource> source;
    std::unique_ptr<SceneReloader> reloader;
    SceneReloader::Clock::time_point now{};

    explicit Reloading(std::function<void(engine::ComponentRegistry&)> addRules = {}) {
        // Rules go in before the source is built on the registry and the scene is loaded. The
        // default argument is an empty function, and calling that would throw.
        if (addRules) addRules(registry);
        // The test's name gives each test its own folder. Leftovers are removed first because the
        // copy reports an error for files that already exist.
        root = fs::temp_directory_path() /
               ("hoop_reload_" +
                std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::copy(SCENEFILE_TEST_DATA, root, fs::copy_options::recursive);
        source = std::make_unique<engine::FileSceneSource>(root, registry);
        world.SetSceneSource(source.get());
        EXPECT_TRUE(world.LoadSceneNow("Good"));
        std::string error;
        auto watcher = engine::platform::FileWatcher::Create(error);
        EXPECT_TRUE(watcher) << error;
        reloader = std::make_unique<SceneReloader>(world, *source, std::move(watcher));
    }
    ~Reloading() {
        // The order matters: the reloader was built on the world and the source, so it goes first;
        // the world then quits while the source it holds by raw pointer still exists, and the
        // folder is deleted last.
        reloader.reset();
        world.Quit();
        fs::remove_all(root);
    }
    /// Updates now and once the settling time has passed, then until the check is done, as the
    /// frames would; the outcome.
    Outcome Settle() {
        EXPECT_EQ(reloader->Update(now), Outcome::Nothing) << "reloaded before the files settled";
        now += SceneReloader::kSettleTime;
        return Finish();
    }
    // Polls at a fixed clock value for up to 5000 sleeps of a millisecond, at least five seconds.
    // The sleep is real time because the check runs on another thread. With no check under way the
    // loop ends at once, so Nothing means either no work or a check that outlasted the limit.
    Outcome Finish() {
        Outcome outcome = reloader->Update(now);
        for (int frame = 0; outcome == Outcome::Nothing && reloader->Checking() && frame < 5000;
             ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            outcome = reloader->Update(now);
        }
        return outcome;
    }
    int RingId(const char* hoop) {
        auto* ring = world.GetScene().FindObject(std::string(hoop) + "/Ring");
        return ring ? ring->GetComponent<Target>()->m_Id : -1;
    }
};

TEST(SceneReloader, AGoodEditReloadsABrokenOneKeepsTheSceneAndTheFixReloadsAgain) {
    Reloading r;
    engine::LogCapture log;
    const fs::path prefab = r.root / "prefabs/Hoop.prefab.json";

    Edit(prefab, "\"m_Id\": 3", "\"m_Id\": 7");
    EXPECT_EQ(r.Settle(), Outcome::Reloaded);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "scene loaded: Good"));
    EXPECT_TRUE(log.Contains("prefabs/Hoop.prefab.json changed, reloading Good"));
    EXPECT_EQ(r.RingId("Hoop1"), 7);
    EXPECT_TRUE(r.reloader->Errors().empty());

    // Drops the first reload's lines, so the "scene loaded" test below sees only the failed
    // attempt.
    log.Clear();
    // Comparing addresses shows that a failure leaves the very same Scene object in place, not a
    // rebuilt one.
    const engine::Scene* running = &r.world.GetScene();
    Edit(prefab, "\"layer\": \"Ground\"", "\"layer\": \"Lava\"");
    EXPECT_EQ(r.Settle(), Outcome::Failed);
    EXPECT_EQ(&r.world.GetScene(), running);
    EXPECT_EQ(r.RingId("Hoop1"), 7);
    ASSERT_FALSE(r.reloader->Errors().empty());
    const engine::SceneError& error = r.reloader->Errors().front();
    EXPECT_EQ(error.file, "prefabs/Hoop.prefab.json");
    EXPECT_EQ(error.line, 6);
    EXPECT_EQ(error.field, "layer");
    for (const engine::SceneError& e : r.reloader->Errors())
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, e.ToString())) << e.ToString();
    EXPECT_FALSE(log.Contains("scene loaded"));

    // This edit is valid by itself, but the layer is still Lava, so the load fails; the id 8
    // arrives only once the layer is put right.
    Edit(prefab, "\"m_Id\": 7", "\"m_Id\": 8");
    EXPECT_EQ(r.Settle(), Outcome::Failed) << "still broken";
    Edit(prefab, "\"layer\": \"Lava\"", "\"layer\": \"Ground\"");
    EXPECT_EQ(r.Settle(), Outcome::Reloaded);
    EXPECT_EQ(r.RingId("Hoop1"), 8);
    EXPECT_TRUE(r.reloader->Errors().empty());
}

TEST(SceneReloader, OnlyTheFilesOfTheRunningSceneCount) {
    Reloading r;
    // Neither file belongs to Good: one is another scene, the other a prefab Good does not use.
    Edit(r.root / "scenes/Broken.scene.json", "Hoop9", "Hoop8");
    Write(r.root / "prefabs/Unused.prefab.json", R"({"name": "Unused"})");
    EXPECT_EQ(r.Settle(), Outcome::Nothing);
    EXPECT_THAT(r.reloader->WatchedFiles(),
                testing::UnorderedElementsAre(r.root / "assets/project.json",
                                              r.root / "scenes/Good.scene.json",
                                              r.root / "prefabs/Hoop.prefab.json"));
}

TEST(SceneReloader, ABurstOfChangesIsOneReloadOnceTheyStop) {
    Reloading r;
    engine::LogCapture log;
    Edit(r.root / "prefabs/Hoop.prefab.json", "\"m_Id\": 3", "\"m_Id\": 5");
    EXPECT_EQ(r.reloader->Update(r.now), Outcome::Nothing);
    // With a settling time S, the first edit is seen at 0 and the second at S/2. Settle expects
    // Nothing at S/2 and a reload at 3S/2 that names both files.
    r.now += SceneReloader::kSettleTime / 2;
    Edit(r.root / "scenes/Good.scene.json", "[0, 2, 10]", "[0, 3, 10]");
    EXPECT_EQ(r.Settle(), Outcome::Reloaded);
    EXPECT_TRUE(
        log.Contains("prefabs/Hoop.prefab.json, scenes/Good.scene.json changed, reloading Good"));
    EXPECT_EQ(r.RingId("Hoop1"), 5);
    // Another full settling time without an edit gives Nothing, so the burst is not reloaded
    // twice.
    EXPECT_EQ(r.reloader->Update(r.now + SceneReloader::kSettleTime), Outcome::Nothing);
}

TEST(SceneReloader, NewProjectSettingsAreReadAfresh) {
    // The scene starts using a tag the settings do not have yet: broken until they get it.
    Reloading r;
    Edit(r.root / "scenes/Good.scene.json", "\"tag\": \"Player\"", "\"tag\": \"Runner\"");
    EXPECT_EQ(r.Settle(), Outcome::Failed);
    // The scene file is not touched again, so this reload is set off by the settings file alone.
    Edit(r.root / "assets/project.json", "\"Hoop\"]", "\"Hoop\", \"Runner\"]");
    EXPECT_EQ(r.Settle(), Outcome::Reloaded);
    EXPECT_EQ(r.world.GetScene().FindObject("Player")->Tag(), "Runner");
}

TEST(SceneReloader, APrefabTheBrokenSceneLacksReloadsItOnceWritten) {
    Reloading r;
    Edit(r.root / "scenes/Good.scene.json", "{\"prefab\": \"Hoop\", \"name\": \"Hoop1\"",
         "{\"prefab\": \"Goal\", \"name\": \"Hoop1\"");
    EXPECT_EQ(r.Settle(), Outcome::Failed);
    EXPECT_THAT(r.reloader->Errors().front().message, HasSubstr("no prefab named \"Goal\""));
    // Goal.prefab.json did not exist when the load failed, so the reloader must also react to a
    // file that appears. The copy brings Hoop's id of 3 with it.
    fs::copy_file(r.root / "prefabs/Hoop.prefab.json", r.root / "prefabs/Goal.prefab.json");
    EXPECT_EQ(r.Settle(), Outcome::Reloaded);
    EXPECT_EQ(r.RingId("Hoop1"), 3);
}

TEST(SceneReloader, AWholeSceneRuleTheCheckerHasBlocksTheReload) {
    // A rule no single field shows: every ring's id must be its own.
    Reloading r([](engine::ComponentRegistry& registry) {
        registry.AddSceneRule("distinct ids", [](engine::SceneRuleContext& scene) {
            std::set<int> seen;
            // insert().second is false for an id already in the set, so the first ring with an id
            // passes and a later one is reported.
            for (const Target* t : scene.FindAll<Target>())
                if (!seen.insert(t->m_Id).second)
                    scene.error(&t->GetGameObject(), "Target.m_Id", "taken by another ring");
        });
    });
    const fs::path file = r.root / "scenes/Good.scene.json";
    // Hoop2's ring goes from 4 to 3, the id Hoop1's ring gets from the prefab. The running scene
    // keeps 4, and the error names Hoop2/Ring, the second of the pair to be visited.
    Edit(file, "\"m_Id\": 4", "\"m_Id\": 3");
    EXPECT_EQ(r.Settle(), Outcome::Failed);
    EXPECT_EQ(r.RingId("Hoop2"), 4);
    ASSERT_EQ(r.reloader->Errors().size(), 1u);
    EXPECT_EQ(r.reloader->Errors().front().ToString(),
              "scenes/Good.scene.json: Hoop2/Ring: Target.m_Id: taken by another ring");
    Edit(file, "\"m_Id\": 3", "\"m_Id\": 5");
    EXPECT_EQ(r.Settle(), Outcome::Reloaded);
    EXPECT_EQ(r.RingId("Hoop2"), 5);
}

TEST(SceneReloader, TheCheckRunsOffTheGameThreadWhichPlaysOnUntilItIsSwappedIn) {
    // A rule that holds the check until the test lets it go, and notes where it ran.
    std::atomic<bool> release{false};
    std::atomic<bool> entered{false};
    std::atomic<bool> ranElsewhere{false};
    const std::thread::id game = std::this_thread::get_id();
    // The rule captures the flags by reference. They are declared before r and so outlive it, even
    // if a check is still running when r is destroyed.
    Reloading r([&](engine::ComponentRegistry& registry) {
        registry.AddSceneRule("slow", [&](engine::SceneRuleContext&) {
            ranElsewhere = std::this_thread::get_id() != game;
            entered = true;
            // Bounded, so a check on the game thread fails the test instead of hanging it.
            for (int i = 0; i < 2000 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    Edit(r.root / "prefabs/Hoop.prefab.json", "\"m_Id\": 3", "\"m_Id\": 6");
    EXPECT_EQ(r.reloader->Update(r.now), Outcome::Nothing);
    r.now += SceneReloader::kSettleTime;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(r.reloader->Update(r.now), Outcome::Nothing);
    // The rule can hold its check for 2000 sleeps of 1 ms, at least two seconds, so a check run
    // inside Update would exceed this limit of one second.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000))
        << "the game thread waited for the check";
    EXPECT_TRUE(r.reloader->Checking());
    // Frames go on with the old scene meanwhile.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(r.reloader->Update(r.now), Outcome::Nothing);
    EXPECT_EQ(r.RingId("Hoop1"), 3);

    // An edit made after the check read the files is not what is swapped in now, but it is
    // reloaded next: what loads is what was checked.
    for (int i = 0; i < 2000 && !entered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Edit(r.root / "prefabs/Hoop.prefab.json", "\"m_Id\": 6", "\"m_Id\": 9");
    release = true;
    // Finish and not Settle, because the first Update may already swap in the finished check,
    // which Settle would count as too early.
    EXPECT_EQ(r.Finish(), Outcome::Reloaded);
    EXPECT_TRUE(ranElsewhere);
    EXPECT_EQ(r.RingId("Hoop1"), 6);
    EXPECT_EQ(r.Settle(), Outcome::Reloaded);
    EXPECT_EQ(r.RingId("Hoop1"), 9);
}

TEST(SceneReloader, ARemovedSceneFileKeepsTheSceneRunning) {
    Reloading r;
    fs::remove(r.root / "scenes/Good.scene.json");
    EXPECT_EQ(r.Settle(), Outcome::Failed);
    EXPECT_EQ(r.world.GetScene().Name(), "Good");
    ASSERT_EQ(r.reloader->Errors().size(), 1u);
    // With no file there is no line to report: the error holds just the path and the message.
    EXPECT_EQ(r.reloader->Errors().front().ToString(),
              "scenes/Good.scene.json: no such scene file");
}

}  // namespace
}  // namespace scenefile_test
