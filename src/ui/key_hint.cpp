#include "ui/key_hint.h"

#include "engine/input/input_system.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"

namespace game {

void KeyHint::Describe(engine::TypeBuilder<KeyHint>& t) {
    t.Field("m_KeysText", &KeyHint::m_KeysText);
}

void KeyHint::OnUpdate() {
    // The input remembers a key for the whole run, so a later screen speaks of keys at once.
    if (m_Said || m_KeysText.empty() || !engine::Input(GetWorld()).KeysUsed()) return;
    if (auto* text = GetComponent<engine::Text>()) text->SetText(m_KeysText);
    m_Said = true;
}

}  // namespace game
