// A save through SaveStore against the bare system calls of the same sequence (temporary file,
// write, fsync, close, rename, folder fsync), side by side. The "NoSync" pair skips both fsyncs
// so the store's own cost shows instead of the disk's. The "Run" pair is what a frame pays for a
// save in the game, where the run's store hands the bytes to the background writer: a coin's
// save of unchanged values, and a save whose values change every time (the write itself runs on
// the writer's thread and is not in the figure). Set HOOP_SAVE_BENCH_DIR to measure on another
// disk than the temporary folder's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/save_file.h"
#include "core/save_store.h"
#include "engine/log/log.h"
#include "engine/platform/background_writer.h"
#include "engine/platform/write_permit.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
public:
    explicit BenchFolder(const char* name) {
        const char* root = std::getenv("HOOP_SAVE_BENCH_DIR");
        m_Path = (root ? fs::path(root) : fs::temp_directory_path()) /
                 (std::string("hoop_save_bench_") + std::to_string(::getpid()) + "_" + name);
        fs::create_directories(m_Path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(m_Path, ec);
    }
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

class NoSyncOps : public engine::platform::FileOps {
public:
    int Fsync(int) override { return 0; }
};

// The values change every round, as coins picked up on the track do.
game::PlayerData Round(std::int64_t i) {
    return {3, static_cast<std::int32_t>(i & 0xFFFF), (i & 1) != 0};
}

void StoreSave(benchmark::State& state, engine::platform::FileOps& ops, const char* name) {
    BenchFolder folder(name);
    game::SaveStore store(folder.Path(), ops);
    std::int64_t i = 0;
    for (auto _ : state) {
        if (!store.Save(Round(i++)).ok) state.SkipWithError("save failed");
    }
}

void BareSave(benchmark::State& state, bool sync, const char* name) {
    BenchFolder folder(name);
    const std::string path = (folder.Path() / "playerinfo.dat").string();
    const std::string temp = (folder.Path() / "playerinfo.dat.tmp").string();
    const std::string dir = folder.Path().string();
    // Encoded once: the bare sequence is only the system calls, so the store's ratio also pays
    // for its encoding.
    const std::vector<std::uint8_t> bytes = game::WriteSaveFile(Round(1));
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 &&
                  ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        if (sync) ok = ok && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
        const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (sync) ::fsync(dfd);
        ::close(dfd);
        if (!ok) state.SkipWithError("bare save failed");
    }
}

void BM_SaveStore(benchmark::State& state) {
    StoreSave(state, engine::platform::FileOps::System(), "store");
}
void BM_SaveBare(benchmark::State& state) {
    BareSave(state, true, "bare");
}
void BM_SaveStoreNoSync(benchmark::State& state) {
    NoSyncOps ops;
    StoreSave(state, ops, "store_nosync");
}
void BM_SaveBareNoSync(benchmark::State& state) {
    BareSave(state, false, "bare_nosync");
}

void RunSave(benchmark::State& state, bool changing, const char* name) {
    BenchFolder folder(name);
    engine::platform::BackgroundWriter writer;
    engine::platform::WritePermit permit;
    game::SaveStore store(folder.Path(), writer, permit);
    std::int64_t i = 0;
    for (auto _ : state) {
        if (!store.Save(Round(changing ? i++ : 0)).ok) state.SkipWithError("save failed");
    }
    // Outside the timed loop: what the writer's thread made of it.
    writer.Flush();
    state.counters["written"] = static_cast<double>(writer.GetCounts().written);
}

void BM_SaveRunUnchanged(benchmark::State& state) {
    RunSave(state, false, "run_unchanged");
}
void BM_SaveRunChanging(benchmark::State& state) {
    RunSave(state, true, "run_changing");
}

BENCHMARK(BM_SaveStore)->UseRealTime();
BENCHMARK(BM_SaveRunUnchanged)->UseRealTime();
BENCHMARK(BM_SaveRunChanging)->UseRealTime();
BENCHMARK(BM_SaveBare)->UseRealTime();
BENCHMARK(BM_SaveStoreNoSync)->UseRealTime();
BENCHMARK(BM_SaveBareNoSync)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
