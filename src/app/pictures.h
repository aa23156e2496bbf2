#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "app/app_options.h"
#include "app/save_notice.h"
#include "engine/present/ui/canvas_renderer.h"
#include "engine/present/ui/notice_overlay.h"
#include "engine/render/renderer.h"

namespace engine {
class World;
class MessagePanel;
class OffscreenView;
class RenderSystem;
}  // namespace engine

namespace app {

/// The screen a run without a window lays out and draws at: --size, else a portrait phone.
glm::ivec2 OffscreenScreen(const AppOptions& options);

/// How the run draws and the pictures it keeps: the render system, with the overlays every
/// drawing path has over the scene, on a window's renderer or on an offscreen view of its own;
/// and the screenshots (--screenshot, the bot's --shots).
class Pictures {
public:
    Pictures(const AppOptions& options, engine::World& world, engine::MessagePanel& reloadErrors);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    /// The folder of the game's pictures (its icons), which every renderer of the run packs.
    void SetSpriteFolder(std::filesystem::path folder) { m_SpriteFolder = std::move(folder); }
    /// How a renderer of this run is made: with the game's pictures. A folder that cannot be
    /// read is logged, and the run draws without them.
    engine::render::RendererOptions Drawing() const;

    /// Draws with a window's renderer, on a drawable of `pixels`.
    void DrawWith(engine::render::Renderer& renderer, glm::ivec2 pixels);
    /// Draws on an offscreen view of the offscreen screen's size; false with the reason in
    /// `error` where nothing can draw.
    bool DrawOffscreen(std::string& error);

    /// Null until DrawWith or DrawOffscreen.
    engine::RenderSystem* Render() { return m_Render.get(); }
    /// The offscreen view, when the run draws on one.
    engine::OffscreenView* Offscreen() { return m_Offscreen.get(); }
    void SetViewport(glm::ivec2 pixels);

    /// Draws the current frame (headless: drawn only for this) and writes it to `path`; false,
    /// logged, when it cannot.
    bool Screenshot(const std::filesystem::path& path);
    /// The bot's picture of a screen it came to, numbered in the order they came, in --shots.
    void BotShot(std::string_view screenName);

    /// Leaves the world, before the scene and the drawing go.
    void Detach();

private:
    const AppOptions& m_Options;
    engine::World& m_World;
    engine::MessagePanel& m_ReloadErrors;
    std::filesystem::path m_SpriteFolder;
    engine::render::Renderer* m_Renderer = nullptr;
    std::unique_ptr<engine::OffscreenView> m_Offscreen;
    engine::CanvasRenderer m_Canvas;
    engine::NoticeOverlay m_Notice{SaveNotice};
    std::unique_ptr<engine::RenderSystem> m_Render;
    int m_ShotCount = 0;
};

}  // namespace app
