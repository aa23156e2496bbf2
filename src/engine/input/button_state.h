#pragma once

namespace engine {

/// One frame's view of a button or key. A press that starts and ends inside one frame shows as
/// `down` and `held` in that frame and as `up` in the next, so no reader misses it.
struct ButtonState {
    /// Went down in this frame.
    bool down = false;
    /// Is down in this frame (includes the frame it went down in).
    bool held = false;
    /// Was let go of in this frame.
    bool up = false;
};

}  // namespace engine
