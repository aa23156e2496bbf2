#pragma once

#include "engine/platform/data_folder.h"

namespace app {

/// The window's title, and the name the game's data goes under.
inline constexpr const char* kTitle = "Hoop Hop";
/// The icon beside the window's title, under the content folder.
inline constexpr const char* kIcon = "assets/icons/hoophop-256.png";

inline engine::platform::DataFolderNames DataFolderNames() {
    return {.environmentVariable = "HOOPHOP_DATA_DIR",
            .organisation = "HoopHop",
            .application = "HoopHop",
            .gameName = kTitle};
}

}  // namespace app
