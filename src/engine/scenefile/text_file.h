#pragma once

#include <filesystem>
#include <string>

namespace engine::scenefile {

/// The whole file as bytes; false when it cannot be opened or read.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);

}  // namespace engine::scenefile
