/*
 * Drives a FileWatcher with real changes on disk and compares what it reports, without threads or
 * sleeps. Watched prepares one watched folder and an unwatched neighbour; a test then changes
 * files and calls TakeChanges(), which hands over the changed paths and forgets them. Taking is
 * also the moment when a folder that was missing is found again, so the place of each take between
 * the changes is part of what is tested.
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

// The order of the members matters: folder is built from temp, and the watcher is destroyed before
// the tree it watches is removed.
struct Watched {
    TempDir temp;
    fs::path folder = temp.Path() / "scenes";
    std::unique_ptr<FileWatcher> watcher;

    Watched() {
        // Everything is in place before the watch starts, so a new Watched has no changes waiting.
        fs::create_directories(folder);
        fs::create_directories(temp.Path() / "other");
        WriteFile(folder / "A.json", "a");
        std::string error;
        watcher = FileWatcher::Create(error);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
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
        // A new folder for each case, since some of them take A.json away.
        Watched w;
        c.change(w.folder);
        const auto changes = w.watcher->TakeChanges();
        // Contains leaves room for other names, such as the temporary file of the second case;
        // only A.json has to be there.
        EXPECT_THAT(changes, testing::Contains(w.folder / "A.json"));
        EXPECT_THAT(w.watcher->TakeChanges(), IsEmpty()) << "taken once";
    }
}

TEST(FileWatcher, AFolderThatGoesAwayIsWatchedAgainWhenItIsBack) {
    struct Case {
        const char* name;
        void (*away)(const fs::path& folder);
    };
    const Case cases[] = {
        {"removed", [](const fs::path& f) { fs::remove_all(f); }},
        {"moved away", [](const fs::path& f) { fs::rename(f, f.string() + ".old"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watched w;
        c.away(w.folder);
        // Lets the watcher notice that the folder is gone. What it reports here is left open, and
        // the take clears it so that the checks below start from nothing.
        w.watcher->TakeChanges();
        if (fs::exists(w.folder.string() + ".old")) {
            // The moved folder's files are no longer the watched ones.
            WriteFile(w.folder.string() + ".old/A.json", "old");
            EXPECT_THAT(w.watcher->TakeChanges(), IsEmpty());
        }
        // Made again, with a file written before the next take: seen all the same.
        fs::create_directories(w.folder);
        WriteFile(w.folder / "A.json", "back");
        EXPECT_THAT(w.watcher->TakeChanges(), ElementsAre(w.folder / "A.json"));
        // And every edit after that.
        WriteFile(w.folder / "A.json", "again");
        EXPECT_THAT(w.watcher->TakeChanges(), ElementsAre(w.folder / "A.json"));
    }
}

TEST(FileWatcher, AFolderMadeAfterTheWatchWasAskedForIsWatchedFromThen) {
    Watched w;
    std::string error;
    // The call fails, yet the wish is remembered: the same watcher reports the folder's files
    // below without being asked again.
    EXPECT_FALSE(w.watcher->WatchFolder(w.temp.Path() / "prefabs", error));
    EXPECT_THAT(error, testing::HasSubstr("prefabs"));
    fs::create_directories(w.temp.Path() / "prefabs");
    // This take finds the new, still empty folder; the file written next is then an ordinary
    // change.
    EXPECT_THAT(w.watcher->TakeChanges(), IsEmpty());
    WriteFile(w.temp.Path() / "prefabs/P.json", "p");
    EXPECT_THAT(w.watcher->TakeChanges(), ElementsAre(w.temp.Path() / "prefabs/P.json"));
}

TEST(FileWatcher, ReportsEachFileOnceAndNothingOutsideItsFolders) {
    Watched w;
    EXPECT_THAT(w.watcher->TakeChanges(), IsEmpty());
    WriteFile(w.temp.Path() / "other/B.json", "not watched");
    // Creating the subfolder is a change inside the watched folder too, yet the exact list below
    // has no place for it.
    fs::create_directories(w.folder / "sub");
    WriteFile(w.folder / "sub/C.json", "subfolders are not watched");
    for (int i = 0; i < 3; ++i)
        WriteFile(w.folder / "A.json", std::to_string(i));
    WriteFile(w.folder / "B.json", "new");
    // Three writes to A.json give one entry, and the list must match exactly and in this order.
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
    // The "/." spells the same folder another way. Were it taken for a second folder, the single
    // write below would be reported twice.
    ASSERT_TRUE(w.watcher->WatchFolder(w.folder / ".", error)) << error;
    WriteFile(w.folder / "A.json", "b");
    EXPECT_THAT(w.watcher->TakeChanges(), ElementsAre(w.folder / "A.json"));
}

}  // namespace
