#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/present/render_overlay.h"

namespace engine {

/// A panel of text across the top of the screen, over everything else, for what a developer must
/// see without reading the log (the errors of a scene file that would not reload). Draws nothing
/// while it holds no message.
class MessagePanel : public RenderOverlay {
public:
    /// Shows `title` and, below it, `lines`, each wrapped to the screen's width. Lines that do
    /// not fit in the upper half of the screen are left out, and the last shown line says so.
    void Show(std::string title, std::vector<std::string> lines);
    void Hide();
    bool Showing() const { return !m_Title.empty(); }

    void DrawOverlay(World& world, render::Renderer& renderer, glm::ivec2 viewportPixels) override;

    /// `text` broken into pieces no wider than `width` as `measure` counts it: at spaces where
    /// it can, inside a word only when the word alone is wider.
    static std::vector<std::string> Wrap(std::string_view text, float width,
                                         const std::function<float(std::string_view)>& measure);

private:
    std::string m_Title;
    std::vector<std::string> m_Lines;
    // Wrapping measures text, so the result is kept until the message or the width changes. A
    // piece that continues the message above starts with a tab.
    std::vector<std::string> m_Wrapped;
    int m_WrappedWidth = 0;
};

}  // namespace engine
