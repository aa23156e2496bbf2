// Draws frames through the graphics driver as the game does and, asked to, loses an allocation
// of its own. The sanitizer build runs it both ways: the driver's allocations are suppressed, a
// leak in our code still fails the run.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace {

// Out of line so the leak report names it.
[[gnu::noinline]] void LoseAnAllocationOnPurpose() {
    auto* lost = new std::vector<int>(1000, 7);
    // Seen by the compiler as used, so the allocation is not optimised away.
    asm volatile("" : : "r"(lost) : "memory");
}

}  // namespace

int main(int argc, char** argv) {
    const bool leak = argc > 1 && std::strcmp(argv[1], "leak") == 0;
    engine::render::WindowOptions options;
    options.widthPoints = 90;
    options.heightPoints = 160;
    options.hidden = true;
    options.targetFps = 0;
    std::string error;
    auto window = engine::render::Window::Create(options, error);
    if (!window) {
        std::fprintf(stderr, "no GL context: %s\n", error.c_str());
        return 2;
    }
    auto renderer = engine::render::Renderer::Create(window->Dialect(), {}, error);
    if (!renderer) {
        std::fprintf(stderr, "no renderer: %s\n", error.c_str());
        return 2;
    }
    engine::render::Camera camera;
    camera.SetPerspective(50.0f, 0.3f, 100.0f);
    camera.SetPosition({0, 0, -10});
    camera.LookAt({0, 0, 0});
    for (int frame = 0; frame < 3; ++frame) {
        renderer->BeginFrame(camera, window->DrawableSize());
        renderer->DrawMesh(engine::render::MeshKind::Box, glm::mat4(1.0f),
                           engine::render::Color::Hex(0xE07020));
        renderer->DrawText("Hoop Hop", {45, 80}, 16.0f);
        renderer->EndFrame();
        (void)renderer->ReadFrame();
    }
    if (leak) LoseAnAllocationOnPurpose();
    std::printf("drew 3 frames\n");
    return 0;
}
