// Draws the showcase scene offscreen and writes it to a PNG, to look at the renderer's output.
//   render_demo [output.png] [width] [height]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "demo_scene.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

// Makes one straight pass: a hidden window supplies the dialect the renderer is created with, one
// frame is drawn, and the picture is saved before the frame's counts are printed. Arguments are
// positional, so a height needs a name and a width before it. A failed step returns 1.
int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "render_demo.png";
    const int width = argc > 2 ? std::atoi(argv[2]) : 540;
    const int height = argc > 3 ? std::atoi(argv[3]) : 960;
    std::string error;
    engine::render::WindowOptions options;
    options.widthPoints = width;
    options.heightPoints = height;
    options.hidden = true;
    options.targetFps = 0;
    auto window = engine::render::Window::Create(options, error);
    if (!window) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    // Declared after the window, so it is destroyed first, while the window still exists.
    auto renderer = engine::render::Renderer::Create(window->Dialect(), {}, error);
    if (!renderer) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    demo::DemoScene scene = demo::MakeDemoScene();
    // Uses the drawable size, because the width and height above are in points and may differ from
    // pixels.
    demo::DrawDemoScene(*renderer, scene, window->DrawableSize());
    if (!renderer->SaveScreenshot(out, error)) return 1;
    const auto& stats = renderer->LastFrameStats();
    std::printf("%s: %d draw calls, %d meshes in %d batches, %d ui quads\n", out.c_str(),
                stats.drawCalls, stats.meshInstances, stats.meshBatches, stats.uiQuads);
    return 0;
}
