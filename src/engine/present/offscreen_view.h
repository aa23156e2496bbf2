#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine {

/// A hidden window with its GL context and a renderer, for drawing without a display: tests,
/// headless screenshots and benchmarks. Uses SDL's offscreen video driver unless
/// SDL_VIDEODRIVER names another one.
class OffscreenView {
public:
    /// A view of `sizePixels` (e.g. 540 x 960) whose renderer is made with `options` (its
    /// anti-aliasing, by default as suits the driver: RendererOptions::drawing); null with the
    /// reason in `error` when no GL context can be made here.
    static std::unique_ptr<OffscreenView> Create(glm::ivec2 sizePixels, std::string& error,
                                                 const render::RendererOptions& options = {});
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    render::Renderer& Renderer() { return *m_Renderer; }
    render::Window& Window() { return *m_Window; }
    /// Ends a frame drawn to be shown (not only read back): hands its commands to the driver, as
    /// a window's swap does, and returns once the frame before it is drawn, so the driver draws
    /// one frame while the caller makes the next. Without it a driver that draws later
    /// (llvmpipe) keeps every frame's commands and buffers until the run ends: gigabytes over a
    /// race.
    void Present();
    /// The drawable's size in pixels.
    glm::ivec2 Size() const { return m_Window->DrawableSize(); }

private:
    OffscreenView() = default;
    void WaitForPreviousFrame();
    // The renderer's GL objects go before the context that holds them.
    std::unique_ptr<render::Window> m_Window;
    std::unique_ptr<render::Renderer> m_Renderer;
    GLsync m_PreviousFrame = nullptr;  ///< the fence after the last presented frame's commands
};

}  // namespace engine
