#pragma once

#include <glm/vec2.hpp>

namespace engine {

class InputCollector;
class InterfaceProbe;

/// Plays the game with keys (and a gamepad, which presses the same keys) through touches, so
/// every touch control reads them as it reads a finger:
/// - while Left or Right is held, a finger rests at the middle of the screen and slides that
///   way at `kSlideSpeed`, as far as the screen's edge; it lifts when neither is held;
/// - Space, or Return pressed while no button has the keys' focus, holds a second finger down
///   in the middle for as long as the key is held: a tap.
/// Both are the keys' fingers (`TouchSource::Keys`): they never press a button. Made anew from
/// the keys in every run, a replay included, so only the keys are recorded.
class KeyFingers {
public:
    /// Screen widths a second.
    static constexpr float kSlideSpeed = 0.5f;
    /// Where the fingers go down, normalised, lower-left origin.
    static constexpr glm::vec2 kLeanStart{0.5f, 0.35f};
    static constexpr glm::vec2 kTapAt{0.5f, 0.5f};

    /// Moves the fingers for the keys held now; `now` is real seconds since the first frame.
    /// `probe` (may be null) says whether a button has the keys' focus.
    void Advance(double now, InputCollector& collector, InterfaceProbe* probe);

private:
    bool m_Leaning = false;
    float m_LeanX = kLeanStart.x;
    bool m_Tapping = false;
    bool m_ReturnHeld = false;
    bool m_ReturnTaps = false;
    double m_Last = 0.0;
};

}  // namespace engine
