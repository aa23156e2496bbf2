#pragma once

#include "engine/platform/data_folder.h"

namespace app {

/// The window's title, and the name the game's data goes under.
inline constexpr const char* kTitle = "Hoop Hop";
/// The icon beside the window's title, under the content folder.
inline constexpr const char* kIcon = "assets/icons/hoophop-256.png";

inline engine::platform::DataFolderNames DataFolderNames() {
    // Before the folder kept to the desktop's conventions it was SDL's preference path.
    return {.environmentVariable = "HOOPHOP_DATA_DIR",
            .folderName = "hoophop",
            .earlierFolders = {"HoopHop/HoopHop"},
            .gameName = kTitle};
}

}  // namespace app
