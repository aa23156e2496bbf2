#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

/// Keeps the coin counter counting during a level: from the race's start it ticks up from the
/// saved total toward the total plus what the level has earned so far (track coins, then the
/// throw's bonus), a coin at a time with a small pop, so each pickup is seen landing in it. On
/// the start menu it leaves the counter alone: the menu shows the saved total there.
class CoinTicker : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CoinTicker";
    static void Describe(engine::TypeBuilder<CoinTicker>& t);

    /// The counter's number.
    engine::Ref<engine::Text> m_Text;
    /// What pops with each tick; optional.
    engine::Ref<engine::RectTransform> m_Pop;
    /// Coins counted per second while the counter is behind; a big bonus counts up quicker.
    float m_TicksPerSecond = 20.0f;

    void OnUpdate() override;

    /// The number on display once the level has begun; the saved total before.
    std::int64_t Shown() const { return m_Shown; }

private:
    bool m_Counting = false;
    std::int64_t m_Start = 0;
    std::int64_t m_Shown = 0;
    float m_Owed = 0.0f;
    float m_PopAge = -1.0f;
};

}  // namespace game
