#pragma once

#include <glm/vec2.hpp>

namespace engine {

/// What the input system asks as a touch or a press of the primary pointer button begins: is
/// there a live interface element under it? The interface answers (the engine's UI event system
/// does); with nobody to ask, nothing is over the interface.
class InterfaceProbe {
public:
    virtual ~InterfaceProbe() = default;
    /// `screenPixels` has the lower-left origin.
    virtual bool IsOverInterface(glm::vec2 screenPixels) = 0;
    /// A button has the keys' focus (Tab gave it), so Return is the interface's, not a tap.
    virtual bool HoldsKeyFocus() { return false; }
};

}  // namespace engine
