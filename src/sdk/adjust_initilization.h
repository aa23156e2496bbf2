#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace game {

/// Starts the install-attribution service once, before its first frame, with the app token from
/// the game's settings file.
class AdjustInitilization : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AdjustInitilization";

    void OnStart() override;

private:
    void InitAdjust(const std::string& adjustAppToken);
};

}  // namespace game
