#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scenefile/scene_error.h"

namespace engine {

/// The project-wide names scene files use: tags, and layers (a layer's index is its position in
/// the list, so layer 0 is the first). Read once from `assets/project.json`.
class ProjectSettings {
public:
    /// Layers fit one 32-bit mask.
    static constexpr int kMaxLayers = 32;
    /// The tag of an object that names none; always valid.
    static constexpr std::string_view kUntagged = "Untagged";

    /// Reads the settings from `text`; problems go to `errors` under `fileName`. False on any.
    bool Parse(std::string_view text, const std::string& fileName, std::vector<SceneError>& errors);
    /// Reads `path`, reporting it as `fileName` in errors.
    bool Load(const std::filesystem::path& path, const std::string& fileName,
              std::vector<SceneError>& errors);

    /// The layer named `name`, or -1 when no layer has that name.
    int LayerIndex(std::string_view name) const;
    /// The name of layer `index`; empty when that layer is unnamed.
    std::string_view LayerName(int index) const;
    bool HasTag(std::string_view tag) const;
    const std::vector<std::string>& Tags() const { return m_Tags; }
    const std::vector<std::string>& Layers() const { return m_Layers; }

private:
    std::vector<std::string> m_Tags;
    std::vector<std::string> m_Layers;
};

}  // namespace engine
