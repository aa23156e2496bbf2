#include "engine/input/key_fingers.h"

#include <algorithm>

#include "engine/input/input_collector.h"
#include "engine/input/interface_probe.h"

namespace engine {
namespace {

constexpr int kLeanFinger = 0;
constexpr int kTapFinger = 1;
// Short of the very edge, where a window's frame or a phone's notch would take the finger.
constexpr float kEdge = 0.02f;

}  // namespace

void KeyFingers::Advance(double now, InputCollector& collector, InterfaceProbe* probe) {
    const float seconds = static_cast<float>(std::max(0.0, now - m_Last));
    m_Last = now;

    const int direction =
        (collector.KeyHeld(Key::Right) ? 1 : 0) - (collector.KeyHeld(Key::Left) ? 1 : 0);
    const bool lean = collector.KeyHeld(Key::Right) || collector.KeyHeld(Key::Left);
    if (lean && !m_Leaning) {
        m_LeanX = kLeanStart.x;
        collector.KeysFingerDown(kLeanFinger, kLeanStart);
    } else if (lean && direction != 0) {
        m_LeanX =
            std::clamp(m_LeanX + float(direction) * kSlideSpeed * seconds, kEdge, 1.0f - kEdge);
        collector.KeysFingerMove(kLeanFinger, {m_LeanX, kLeanStart.y});
    } else if (!lean && m_Leaning) {
        collector.KeysFingerUp(kLeanFinger);
    }
    m_Leaning = lean;

    // A focused button takes Return for itself: a press that went down while one had the focus
    // is not a tap, even once the click has taken the button away.
    const bool returnHeld = collector.KeyHeld(Key::Return);
    if (returnHeld && !m_ReturnHeld) m_ReturnTaps = !(probe && probe->HoldsKeyFocus());
    m_ReturnHeld = returnHeld;
    const bool tap = collector.KeyHeld(Key::Space) || (returnHeld && m_ReturnTaps);
    if (tap && !m_Tapping) collector.KeysFingerDown(kTapFinger, kTapAt);
    if (!tap && m_Tapping) collector.KeysFingerUp(kTapFinger);
    m_Tapping = tap;
}

}  // namespace engine
