#pragma once

#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"

namespace game {

/// The most stars this level has given so far, under its label on the start screen: earned
/// stars in gold, the rest dim. A level not yet won shows no row. Read from settings.json, where
/// the win screen keeps each level's best.
class BestStars : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BestStars";
    static void Describe(engine::TypeBuilder<BestStars>& t);

    /// The row, shown only once the level has been won.
    engine::Ref<engine::GameObject> m_Row;
    /// Its stars, left to right.
    std::vector<engine::Ref<engine::Image>> m_Stars;
    engine::Color m_EarnedColor{1.0f, 0.82f, 0.24f, 1.0f};
    engine::Color m_UnearnedColor{0.80f, 0.83f, 0.90f, 0.6f};

    /// Reads the level's best and lays the row out.
    void OnStart() override;

    /// The stars shown; 0 when the level has not been won.
    int Shown() const { return m_Shown; }

private:
    int m_Shown = 0;
};

}  // namespace game
