#pragma once

#include <string>

namespace engine {

/// One problem in a scene, prefab or project file, as a designer reads it:
/// `file:line:column: object path: field: message`.
struct SceneError {
    /// The file as named under the data folder ("scenes/Level1.scene.json").
    std::string file;
    /// 1-based; 0 when no line applies (a file that cannot be opened).
    int line = 0;
    /// "Canvas/Menu/Play" inside the file; empty for a problem of the whole file.
    std::string objectPath;
    /// "MenuScript.m_PlayButton", "layer", a component's name; empty for a whole-file problem.
    std::string field;
    std::string message;
    /// 1-based, in bytes; 0 when only the line is known.
    int column = 0;

    std::string ToString() const;
    friend bool operator==(const SceneError&, const SceneError&) = default;
};

}  // namespace engine
