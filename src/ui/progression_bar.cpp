#include "ui/progression_bar.h"

namespace game {

void ProgressionBar::Describe(engine::TypeBuilder<ProgressionBar>& /*t*/) {}

}  // namespace game
