/*
 * Takes the run's input from a script or a recording, and records the run if asked. Load must come
 * before StartRecording: a replay puts its seed and scene into the shared options, and the new
 * recording's header takes its seed from there. In a replay, each NextFrame hands the game one
 * recorded frame's screen, pauses and events and returns its time step. Screen changes and pauses
 * reach the game and the recorder through the same two methods, so a replay can itself be
 * recorded.
 */
#include "app/record_and_replay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/app_world.h"
#include "core/save_file.h"
#include "core/settings_store.h"
#include "engine/core/regular_file.h"
#include "engine/input/input_file.h"
#include "engine/log/log.h"
#include "engine/platform/replace_file.h"

namespace app {
namespace {

/// The data folder's files a run starts from, kept in its recording: the save and the settings,
/// each with the most its reader takes.
struct RecordedFile {
    const char* name;
    std::size_t limit;
};
constexpr std::array<RecordedFile, 2> kRecordedFiles = {
    RecordedFile{"playerinfo.dat", game::kMaxSaveFileBytes},
    RecordedFile{game::SettingsStore::kFileName, game::SettingsStore::kMaxFileBytes}};

/// A recorded file as it is in the data folder: opened without following a link or waiting on
/// a FIFO, at most its reader's limit.
engine::RegularFileRead ReadRecordedFile(const std::filesystem::path& path, std::size_t limit) {
    return engine::ReadRegularFile(path, limit, engine::LinkPolicy::Refuse);
}

}  // namespace

RecordAndReplay::RecordAndReplay(AppOptions& options, AppWorld& game)
    : m_Options(options), m_Game(game) {}

RecordAndReplay::~RecordAndReplay() = default;

int RecordAndReplay::Load() {
    if (m_Options.inputFile.empty()) return 0;
    engine::InputFileText file = engine::ReadInputFile(m_Options.inputFile);
    if (!file.text) {
        engine::Log::Error("{}", file.error);
        return 2;
    }
    if (!engine::IsRecording(*file.text)) {
        auto loaded = engine::ScriptedInput::FromJson(*file.text, m_Options.inputFile);
        if (!loaded.script) {
            engine::Log::Error("{}", loaded.error);
            return 2;
        }
        m_Game.Input().SetScript(std::move(*loaded.script));
        return 0;
    }
    engine::RecordingReadResult read = engine::ReadRecording(*file.text, m_Options.inputFile);
    if (!read) {
        engine::Log::Error("{}", read.error);
        return 2;
    }
    if (!read.note.empty()) engine::Log::Warning("{}", read.note);
    if (!m_Options.autoplay.empty()) {
        engine::Log::Error(
            "{}: is a recording, which already holds every touch of its run; "
            "--autoplay cannot play it as well",
            m_Options.inputFile);
        return 2;
    }
    m_Replay = std::move(*read.recording);
    // m_Options refers to the caller's object, so the recorded seed and scene replace what it
    // held, and code that reads it later sees them.
    m_Options.seed = m_Replay->seed;
    m_Options.scene = m_Replay->scene;
    return SeedDataFolder();
}

int RecordAndReplay::SeedDataFolder() {
    engine::platform::DataFolder& folder = m_Game.Folder();
    if (folder.Refusal() != engine::platform::WritePermit::FolderRefusal::None) {
        engine::Log::Error("the replay of {} needs a data folder of its own to write: {}",
                           m_Options.inputFile, folder.Problem());
        return 1;
    }
    // A replay starts from the recorded files. It never overwrites other ones: they may be a
    // player's progress.
    std::vector<std::string> names;
    // The known files are checked even when the recording lacks them: a save that the recording
    // does not have would start the replay from another state. Names found just in the recording
    // follow, without repeats.
    for (const RecordedFile& file : kRecordedFiles)
        names.push_back(file.name);
    for (const auto& [name, bytes] : m_Replay->files)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // Stops at the first failure and leaves the files written so far. A second try finds those
    // equal to the recorded bytes and passes over them.
    for (const std::string& name : names)
        if (!SeedFile(name)) return 1;
    return 0;
}

bool RecordAndReplay::SeedFile(const std::string& name) {
    const auto path = m_Game.Folder().File(name);
    const auto recorded = m_Replay->files.find(name);
    // Anything else by the name, a link (dangling or not) too, is in the way: a file larger
    // than the recorded one cannot be it.
    const engine::RegularFileRead present =
        ReadRecordedFile(path, recorded == m_Replay->files.end() ? 0 : recorded->second.size());
    const bool missing = present.status == engine::RegularFileRead::Status::Missing;
    // A recorded file passes when the name is free or already holds the same bytes. With none
    // recorded, whatever is at the name is refused, even an empty file, which is still not a
    // missing one.
    if (!missing &&
        (recorded == m_Replay->files.end() || !present.Ok() || present.bytes != recorded->second)) {
        engine::Log::Error(
            "{}: the replay of {} starts from the data folder it recorded, and "
            "this one already holds another {}; replay into a fresh --data-dir",
            path.string(), m_Options.inputFile, name);
        return false;
    }
    if (!missing || recorded == m_Replay->files.end()) return true;
    const std::vector<std::uint8_t> bytes(recorded->second.begin(), recorded->second.end());
    // Made afresh and renamed into place: never written through whatever is at the name. An
    // empty file, which that refuses, is only made, and only where nothing is.
    engine::platform::FileWrite write{true, {}};
    if (!bytes.empty()) {
        write = engine::platform::ReplaceFile(engine::platform::FileOps::System(), path, bytes);
    } else if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
               fd >= 0) {
        ::close(fd);
    } else {
        // Reached only when the open has failed, so errno still gives its reason. O_EXCL makes it
        // fail too if the name was taken after the check above.
        write = {false, std::strerror(errno)};
    }
    if (!write.ok) engine::Log::Error("{}: cannot be written: {}", path.string(), write.error);
    return write.ok;
}

bool RecordAndReplay::StartRecording(const std::string& firstScene) {
    engine::InputRecording header;
    header.seed = m_Options.seed;
    header.scene = firstScene;
    // A recorded replay keeps the flag of the recording it plays, not how it is shown now: a
    // windowed run replayed headless still says it had a window.
    header.window = m_Replay ? m_Replay->window : !m_Options.headless;
    header.screen = m_Screen;
    for (const RecordedFile& file : kRecordedFiles) {
        const auto path = m_Game.Folder().File(file.name);
        engine::RegularFileRead read = ReadRecordedFile(path, file.limit);
        // A file that is missing, or unreadable for a reason other than its size, is left out
        // without an error. SeedFile later takes the gap to mean that the replay's folder must not
        // hold that name.
        if (read.Ok()) {
            header.files[file.name] = std::move(read.bytes);
        } else if (read.status == engine::RegularFileRead::Status::TooLarge) {
            // A replay would start from a file its reader refuses: no recording of this run.
            engine::Log::Error("--record: {} {}, which the game does not read; not recording",
                               path.string(), read.problem);
            return false;
        }
    }
    std::string error;
    m_Recorder = engine::InputRecorder::Start(m_Options.recordFile, header, error);
    if (!m_Recorder) {
        engine::Log::Error("{}", error);
        return false;
    }
    m_Game.Input().Collector().SetObserver(
        [this](const SDL_Event& event) { m_Recorder->Observe(event); });
    engine::Log::Info("recording to {}", m_Options.recordFile);
    return true;
}

std::optional<float> RecordAndReplay::NextFrame() {
    if (m_ReplayFrame >= m_Replay->frames.size()) return std::nullopt;
    const engine::RecordedFrame& frame = m_Replay->frames[m_ReplayFrame++];
    // The screen goes first because the events below are sent with m_Screen's points. In a frame
    // that turns a 400x800 screen into 800x400, they are sent with 800x400.
    if (frame.screen) SetGameScreen(*frame.screen);
    for (const bool paused : frame.pauses)
        SetPaused(paused);
    engine::SendRecordedEvents(frame, m_Game.Input().Collector(), glm::vec2(m_Screen.points));
    return frame.seconds;
}

std::optional<float> RecordAndReplay::NextSeconds() const {
    if (!m_Replay || m_ReplayFrame >= m_Replay->frames.size()) return std::nullopt;
    return m_Replay->frames[m_ReplayFrame].seconds;
}

void RecordAndReplay::SetPaused(bool paused) {
    m_Game.SetPaused(paused);
    if (m_Recorder) m_Recorder->SetPaused(paused);
}

void RecordAndReplay::SetGameScreen(const engine::RecordedScreen& next) {
    // Kept with or without a recorder: StartRecording copies it into the header, and NextFrame
    // passes its points along with the events.
    m_Screen = next;
    m_Game.World().SetScreenSize(glm::vec2(next.pixels));
    m_Game.Input().SetScreen(glm::vec2(next.pixels), glm::vec2(next.points));
    if (m_Recorder) m_Recorder->SetScreen(next);
}

void RecordAndReplay::EndFrame(float seconds) {
    if (m_Recorder) m_Recorder->EndFrame(seconds);
}

void RecordAndReplay::LogReplayEnd() const {
    if (!m_Replay) return;
    // m_ReplayFrame counts the frames taken, so the last one fed has the index one below it: a
    // full replay of 600 frames logs "frame 599 of 600". The cast to a signed type makes a replay
    // that fed none log -1 instead of a huge number.
    engine::Log::Info("replay of {} ended after frame {} of {}", m_Options.inputFile,
                      static_cast<std::int64_t>(m_ReplayFrame) - 1, m_Replay->frames.size());
}

}  // namespace app
