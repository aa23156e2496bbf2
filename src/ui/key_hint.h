#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// A hint that speaks of the finger until the player shows they play with keys (or a gamepad):
/// from the first key press on, it says the keys instead, on this screen and every later one.
/// Sits on the object of the hint's Text.
class KeyHint : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "KeyHint";
    static void Describe(engine::TypeBuilder<KeyHint>& t);

    /// What the hint says once a key has been pressed.
    std::string m_KeysText;

    void OnUpdate() override;

private:
    bool m_Said = false;
};

}  // namespace game
