/*
 * Drives a FileWatcher against a real temporary folder and checks which paths it hands back.
 * Watched builds the folder, its first file and a running watcher; a test then changes files on
 * disk and reads TakeChanges, which returns the changed paths and empties the list. The setup's
 * own writes come before the watch begins, so a test starts with nothing to take.
 */
#include "engine/platform/file_watcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/temp_dir.h"

namespace {

using engine::platform::FileWatcher;
using platform_test::TempDir;
using platform_test::WriteFile;
using testing::ElementsAre;
using testing::IsEmpty;
namespace fs = std::filesystem;

// Members are built in the order written, as folder is computed from temp; on destruction the
// watcher goes before temp removes the folder it watches.
struct Watched {
    TempDir temp;
    fs::path folder = temp.Path() / "scenes";
    std::unique_ptr<FileWatcher> watcher;

    Watched() {
        fs::create_directories(folder);
        fs::create_directories(temp.Path() / "other");
        WriteFile(folder / "A.json", "a");
        std::string error;
        watcher = FileWatcher::Create(error);
        EXPECT_TRUE(watcher) << error;
        EXPECT_TRUE(watcher->WatchFolder(folder, error)) << error;
    }
};

// The kernel queues an event before the call that caused it returns, so each change is there at
// the very next take.
TEST(FileWatcher, SeesEveryWayAnEditorSavesAFile) {
    struct Case {
        const char* name;
        void (*change)(const fs::path& folder);
    };
    const Case cases[] = {
        {"rewritten in place", [](const fs::path& f) { WriteFile(f / "A.json", "b"); }},
        {"written aside and renamed over",
         [](const fs::path& f) {
             WriteFile(f / "A.json.tmp~", "b");
             fs::rename(f / "A.json.tmp~", f / "A.json");
         }},
        {"removed", [](const fs::path& f) { fs::remove(f / "A.json"); }},
        {"moved away", [](const fs::path& f) { fs::rename(f / "A.json", f / "../other/A.json"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watched w;
        c.change(w.folder);
        const auto changes = w.watcher->TakeChanges();
        // The rename case also touches A.json.tmp~, so this asks only that A.json is among the
        // changes, not that it is alone.
        EXPECT_THAT(changes, testing::Contains(w.folder / "A.json"));
        EXPECT_THAT(w.watcher->TakeChanges(), IsEmpty()) << "taken once";
    }
}

TEST(FileWatcher, ReportsEachFileOnceAndNothingOutsideItsFolders) {
    Watched w;
    EXPECT_THAT(w.watcher->TakeChanges(), IsEmpty());
    WriteFile(w.temp.Path() / "other/B.json", "not watched");
    // Making sub is itself a change inside the watched folder, yet the exact list below has no
    // room for it.
    fs::create_directories(w.folder / "sub");
    WriteFile(w.folder / "sub/C.json", "subfolders are not watched");
    for (int i = 0; i < 3; ++i)
        WriteFile(w.folder / "A.json", std::to_string(i));
    WriteFile(w.folder / "B.json", "new");
    EXPECT_THAT(w.watcher->TakeChanges(), ElementsAre(w.folder / "A.json", w.folder / "B.json"));
}

TEST(FileWatcher, AFolderThatIsNotThereIsAnErrorNamingIt) {
    Watched w;
    std::string error;
    EXPECT_FALSE(w.watcher->WatchFolder(w.temp.Path() / "missing", error));
    EXPECT_THAT(error, testing::HasSubstr((w.temp.Path() / "missing").string()));
}

TEST(FileWatcher, WatchingAFolderTwiceReportsItsChangesOnce) {
    Watched w;
    std::string error;
    // The added "." spells the same folder differently, so comparing the path text alone would
    // miss the repeat.
    ASSERT_TRUE(w.watcher->WatchFolder(w.folder / ".", error)) << error;
    WriteFile(w.folder / "A.json", "b");
    EXPECT_THAT(w.watcher->TakeChanges(), ElementsAre(w.folder / "A.json"));
}

}  // namespace
