#pragma once

namespace engine {

/// A component that wants presses on its object's collider: derive from it alongside Component.
/// The collider press system calls these in the frame's input stage, on every live component of
/// the object whose collider the press's ray met first; they may change the scene like any hook.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The primary press began on this object's collider.
    virtual void OnPointerDown() {}
    /// Each later frame while that press is held, wherever the pointer is by then.
    virtual void OnPointerDrag() {}
    /// That press ended (let go of anywhere, or the object's handlers were pressed and the
    /// press was cancelled by focus loss).
    virtual void OnPointerUp() {}
};

}  // namespace engine
