// present_snapshot SCENE OUT.png [WIDTH HEIGHT [SECONDS [STATE]]]: loads a scene file from the
// source tree, runs it for SECONDS of 1/60 s frames (default 0.5), optionally switches every
// animator to STATE first, and writes the drawn frame to OUT.png.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/present/animator.h"
#include "engine/present/offscreen_view.h"
#include "engine/present/present_scenes.h"
#include "engine/present/render_system.h"
#include "engine/present/screenshot.h"
#include "engine/scene/scene.h"
#include "engine/world/world.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SCENE OUT.png [WIDTH HEIGHT [SECONDS [STATE]]]\n", argv[0]);
        return 2;
    }
    const glm::ivec2 size =
        argc >= 5 ? glm::ivec2(std::atoi(argv[3]), std::atoi(argv[4])) : glm::ivec2(540, 960);
    const float seconds = argc >= 6 ? std::strtof(argv[5], nullptr) : 0.5f;
    std::string error;
    auto view = engine::OffscreenView::Create(size, error);
    if (!view) {
        std::fprintf(stderr, "no offscreen view: %s\n", error.c_str());
        return 1;
    }
    auto source = present_scenes::SourceTreeScenes();
    engine::World world;
    world.SetSceneSource(source.get());
    world.SetScreenSize(glm::vec2(view->Size()));
    engine::RenderSystem system(view->Renderer(), view->Size());
    system.Attach(world);
    if (!world.LoadSceneNow(argv[1])) {
        for (const auto& e : source->LastErrors())
            std::fprintf(stderr, "%s\n", e.ToString().c_str());
        return 1;
    }
    if (argc >= 7)
        for (engine::Animator* a : world.GetScene().FindAll<engine::Animator>())
            a->Play(argv[6]);
    const int frames = std::max(1, static_cast<int>(seconds * 60.0f + 0.5f));
    for (int i = 0; i < frames; ++i)
        world.Frame(1.0f / 60.0f);
    if (!engine::SaveScreenshot(view->Renderer(), argv[2], error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
