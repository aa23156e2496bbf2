/*
 * Checks the path and makes its folder, then leaves the writing to the renderer.
 */
#include "engine/present/screenshot.h"

#include <system_error>

#include "engine/render/renderer.h"

namespace engine {

bool SaveScreenshot(render::Renderer& renderer, const std::filesystem::path& path,
                    std::string& error) {
    if (path.empty()) {
        error = "no screenshot file given";
        return false;
    }
    // A bare file name has no parent path, and there is then no folder to make. Success is judged
    // by `ec`, since create_directories also returns false for an existing folder.
    if (const auto folder = path.parent_path(); !folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot make the folder of screenshot " + path.string() + ": " + ec.message();
            return false;
        }
    }
    return renderer.SaveScreenshot(path, error);
}

}  // namespace engine
