#include "engine/present/offscreen_view.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/render/gl.h"

namespace engine {

std::unique_ptr<OffscreenView> OffscreenView::Create(glm::ivec2 sizePixels, std::string& error,
                                                     const render::RendererOptions& drawing) {
    if (sizePixels.x <= 0 || sizePixels.y <= 0) {
        error = "an offscreen view needs a positive size, got " + std::to_string(sizePixels.x) +
                " x " + std::to_string(sizePixels.y);
        return nullptr;
    }
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    render::WindowOptions options;
    options.widthPoints = sizePixels.x;
    options.heightPoints = sizePixels.y;
    options.resizable = false;
    options.hidden = true;
    options.vsync = false;
    options.targetFps = 0;
    std::unique_ptr<OffscreenView> view(new OffscreenView());
    view->m_Window = render::Window::Create(options, error);
    if (!view->m_Window) return nullptr;
    view->m_Renderer = render::Renderer::Create(view->m_Window->Dialect(), drawing, error);
    if (!view->m_Renderer) return nullptr;
    return view;
}

void OffscreenView::Present() {
    // The rasterisers draw this frame while the game thread makes the next one; waiting here for
    // the frame before keeps no more than two in the driver (each holds its own copies of the
    // per-frame buffers), where glFinish would leave one side idle at a time.
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    WaitForPreviousFrame();
    m_PreviousFrame = drawn;
}

void OffscreenView::WaitForPreviousFrame() {
    if (m_PreviousFrame == nullptr) return;
    glClientWaitSync(m_PreviousFrame, 0, GL_TIMEOUT_IGNORED);
    glDeleteSync(m_PreviousFrame);
    m_PreviousFrame = nullptr;
}

OffscreenView::~OffscreenView() {
    if (m_Window) WaitForPreviousFrame();
    m_Renderer.reset();
}

}  // namespace engine
