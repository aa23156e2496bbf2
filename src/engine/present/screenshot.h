#pragma once

#include <filesystem>
#include <string>

namespace engine {

namespace render {
class Renderer;
}

/// Writes the frame last drawn by `renderer` (after its EndFrame, before presenting) to a PNG at
/// `path`, making its folder when needed; false with the reason, naming the file, in `error`.
bool SaveScreenshot(render::Renderer& renderer, const std::filesystem::path& path,
                    std::string& error);

}  // namespace engine
