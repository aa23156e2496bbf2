/*
 * Turns the SDL events of a running game into the lines of a recording. Start opens the file and
 * writes the header; after that Observe, SetPaused and SetScreen gather what happens before a
 * frame in m_Frame, and EndFrame writes it as one line and begins an empty one. Positions are
 * stored as fractions of the window with y pointing up, so SetScreen has to come before the events
 * measured against a new size.
 */
#include "engine/input/input_recorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/input/sdl_keys.h"
#include "engine/log/log.h"

namespace engine {
namespace {

using Kind = ScriptAction::Kind;

// A mouse held down and dragged off the window keeps reporting where it is; a recording keeps
// that within a window's width around the window.
double Clamp(double v) {
    // The range is in window sizes, and ReadFrame hands the same -1 to 2 to its event reader. In a
    // window 800 points wide, x = 2000 gives 2.5 and is kept as 2.
    return std::clamp(v, -1.0, 2.0);
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Start(const std::filesystem::path& path,
                                                    const InputRecording& header,
                                                    std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = fmt::format("{}: cannot be written: {}", path.string(), std::strerror(errno));
        return nullptr;
    }
    const std::string line = WriteRecordingHeader(header);
    // Flushing here brings a full disk to light now, while Start can still return null, and not at
    // the first frame.
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fflush(file) != 0) {
        error = fmt::format("{}: cannot be written: {}", path.string(), std::strerror(errno));
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(file, path, header.screen));
}

InputRecorder::InputRecorder(std::FILE* file, std::filesystem::path path,
                             const RecordedScreen& screen)
    : m_File(file), m_Path(std::move(path)), m_Screen(screen) {}

InputRecorder::~InputRecorder() {
    std::fclose(m_File);
}

// Gives the recorded number of an SDL finger. A held finger keeps its number even if it goes down
// twice; a new one takes the lowest free number, and only when goingDown. Returns -1 for an
// unknown finger that moves or lifts, and when all numbers are taken.
int InputRecorder::FingerFor(SDL_FingerID id, bool goingDown) {
    for (int i = 0; i < kMaxTouches; ++i)
        if (m_FingerDown[i] && m_Fingers[i] == id) return i;
    if (!goingDown) return -1;
    for (int i = 0; i < kMaxTouches; ++i) {
        if (!m_FingerDown[i]) {
            m_FingerDown[i] = true;
            m_Fingers[i] = id;
            return i;
        }
    }
    return -1;  // more fingers than the collector tracks: it ignores this one too
}

void InputRecorder::Observe(const SDL_Event& event) {
    ScriptAction a;
    const glm::dvec2 points(m_Screen.points);
    const auto pointer = [&](int x, int y) {
        // Mouse points count from the top, recordings from the bottom: in an 800 by 600 window
        // (200, 150) becomes (0.25, 0.75).
        return glm::dvec2(Clamp(x / points.x), Clamp(1.0 - y / points.y));
    };
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) return;  // the collector drops these
            const int finger = FingerFor(f.fingerId, event.type == SDL_FINGERDOWN);
            // Moves and lifts of a finger that is not down change nothing in the collector.
            if (finger < 0) return;
            a.kind = event.type == SDL_FINGERDOWN     ? Kind::Down
                     : event.type == SDL_FINGERMOTION ? Kind::Move
                                                      : Kind::Up;
            a.index = finger;
            // 1 - y in double is exact, so the replay gets SDL's float back.
            a.at = {double(f.x), 1.0 - double(f.y)};
            if (a.kind == Kind::Up) m_FingerDown[finger] = false;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            a.index = PointerButtonFromSdl(event.button.button);
            if (a.index < 0) return;
            a.kind = event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp;
            a.at = pointer(event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            a.kind = Kind::PointerMove;
            a.at = pointer(event.motion.x, event.motion.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0) return;
            const std::optional<Key> key = KeyFromSdl(event.key.keysym.sym);
            if (!key) return;
            a.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            a.index = static_cast<int>(*key);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            [[fallthrough]];
        case SDL_APP_WILLENTERBACKGROUND:
            a.kind = Kind::Cancel;
            // The collector ignores later moves and lifts of the fingers it canceled. With all
            // numbers freed, FingerFor answers -1 for them, so they are left out here too.
            m_FingerDown.fill(false);
            break;
        default:
            return;
    }
    m_Frame.events.push_back(a);
}

void InputRecorder::SetPaused(bool paused) {
    m_Frame.pauses.push_back(paused);
}

void InputRecorder::SetScreen(const RecordedScreen& screen) {
    if (screen == m_Screen) return;
    m_Screen = screen;
    m_Frame.screen = screen;
}

bool InputRecorder::EndFrame(float seconds) {
    m_Frame.seconds = seconds;
    // The number advances and the frame is emptied even after a failed write, so events do not
    // pile up in memory while the game runs on.
    const std::string line = WriteRecordedFrame(m_Frames++, m_Frame);
    m_Frame = RecordedFrame{};
    if (m_Failed) return false;
    // One write and a flush per frame: the line reaches the file before the next frame starts.
    if (std::fwrite(line.data(), 1, line.size(), m_File) != line.size() ||
        std::fflush(m_File) != 0) {
        m_Failed = true;
        Log::Error("recording {}: cannot be written after frame {}: {}", m_Path.string(),
                   m_Frames - 1, std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace engine
