#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>

#include "engine/input/input_snapshot.h"
#include "engine/input/interface_probe.h"

namespace engine {

/// Turns the SDL events of one frame into the next `InputSnapshot`. The app's loop (or a
/// `ScriptedInput`) calls `HandleEvent` for every event of the frame, then `EndFrame` once.
///
/// Rules it applies:
/// - A finger shows `Began` in the first frame after it went down, even if it was already lifted
///   again; its `Ended` then follows in the next frame. A finger with no motion in a frame is
///   `Stationary`; one with motion is `Moved`.
/// - Losing focus or going to the background cancels every finger down at that moment: each
///   shows `Canceled` once and its later SDL_FINGERUP/SDL_FINGERMOTION are ignored. Held keys
///   and pointer buttons are let go of at the same moment.
/// - The left mouse button stands in for a finger (touch 0 on the desktop) while
///   `SetMouseAsTouch(true)`, the default.
/// - The primary pointer button is the left mouse button or, on a touch screen, the finger that
///   went down while the pointer was up; the pointer position follows that finger.
/// - Events SDL synthesises (mouse events from touches, which == SDL_TOUCH_MOUSEID, and touch
///   events from the mouse, touchId == SDL_MOUSE_TOUCHID) are dropped, so nothing is doubled
///   whatever the hints say. `ApplyInputHints()` turns that synthesis off at the source.
/// - Fingers beyond `kMaxTouches` are ignored until one lifts. Finger events for a finger that
///   never went down (it was down before the window got focus) are ignored.
class InputCollector {
public:
    /// Feeds one SDL event; events that carry no input are ignored.
    void HandleEvent(const SDL_Event& event);
    /// Closes the frame: `screenPixels` is the drawable size, `pixelsPerPoint` the ratio of
    /// drawable pixels to window points (1 on a plain screen, 2 on a typical high-DPI one).
    /// `probe` (may be null) is asked about each touch and primary press shown beginning in
    /// this frame, except those of the keys' finger, which are always the game's.
    const InputSnapshot& EndFrame(glm::vec2 screenPixels, float pixelsPerPoint = 1.0f,
                                  InterfaceProbe* probe = nullptr);
    /// The snapshot of the last `EndFrame`.
    const InputSnapshot& Snapshot() const { return m_Snapshot; }

    /// The keys' own fingers (see KeyFingers): touches like a finger's, made by the keyboard or
    /// a gamepad. They never belong to the interface, and the observer does not see them: a
    /// replay makes them again from the recorded keys. `finger` is 0 or 1; positions are
    /// normalised with the lower-left origin.
    void KeysFingerDown(int finger, glm::vec2 at);
    void KeysFingerMove(int finger, glm::vec2 to);
    void KeysFingerUp(int finger);
    /// The key is down at this moment, or went down since the last frame closed.
    bool KeyHeld(Key key) const;

    /// Whether the left mouse button also produces a touch (default true).
    void SetMouseAsTouch(bool enabled) { m_MouseAsTouch = enabled; }

    /// Called with every event `HandleEvent` gets, before it is applied, whoever sends it (the
    /// window, a script, the bot): how a run is recorded. Empty: none.
    void SetObserver(std::function<void(const SDL_Event&)> observer) {
        m_Observer = std::move(observer);
    }

private:
    // Where a raw position comes from decides how it maps to pixels: finger positions are
    // normalised with a top-left origin, mouse positions are window points with a top-left
    // origin. Converting only at EndFrame lets the screen size be known late.
    struct RawPosition {
        glm::vec2 value{0.0f};
        bool normalised = false;
    };

    struct Slot {
        int64_t source = 0;  // SDL finger id, or kMouseSource
        int fingerId = 0;
        RawPosition position;
        glm::vec2 lastPixels{0.0f};
        bool onInterface = false;
        bool reported = false;  // has shown its Began
        bool lifted = false;
        bool canceled = false;
        bool retired = false;  // has shown Ended/Canceled
        bool live() const { return !lifted && !canceled; }
    };

    // Edge latch for one button or key: see ButtonState for the one-frame press rule.
    struct Latch {
        bool raw = false;
        bool pressed = false;
        bool released = false;
        bool rawAtLastFrame = false;
        bool carryUp = false;
        void Press();
        void Release();
        ButtonState Resolve();
    };

    enum class PointerOwner { None, Mouse, Finger };

    static constexpr int64_t kMouseSource = INT64_MIN;
    static constexpr int64_t kKeysSource = INT64_MIN + 1;
    static constexpr int kKeysFingers = 2;
    static bool IsKeysSource(int64_t source) {
        return source >= kKeysSource && source < kKeysSource + kKeysFingers;
    }
    static RawPosition KeysPosition(glm::vec2 lowerLeft) {
        return {{lowerLeft.x, 1.0f - lowerLeft.y}, true};
    }

    void FingerDown(int64_t source, RawPosition at);
    void FingerMove(int64_t source, RawPosition to);
    void FingerUp(int64_t source, RawPosition at);
    void CancelAll();
    Slot* FindLive(int64_t source);
    int LowestFreeFingerId() const;
    void PrimaryPress(PointerOwner owner, int64_t finger, RawPosition at);
    void PrimaryRelease(PointerOwner owner, int64_t finger);

    std::array<Slot, kMaxTouches> m_Slots{};
    int m_SlotCount = 0;
    std::array<Latch, kPointerButtonCount> m_Buttons{};
    std::array<Latch, kKeyCount> m_Keys{};
    PointerOwner m_PointerOwner = PointerOwner::None;
    int64_t m_PointerFinger = 0;
    RawPosition m_Pointer;
    RawPosition m_Press;
    bool m_PressOnInterface = false;
    bool m_PressByKeys = false;
    bool m_KeysUsed = false;
    bool m_MouseAsTouch = true;
    bool m_WarnedTooManyFingers = false;
    InputSnapshot m_Snapshot;
    std::function<void(const SDL_Event&)> m_Observer;
};

}  // namespace engine
