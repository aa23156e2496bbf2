#include "engine/render/view_frustum.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"

namespace engine::render {
namespace {

// A camera at the origin looking down +z (the track's way), near 0.5, far 50, a square view:
// in perspective 60 degrees high, reaching d * tan(30 degrees) = 0.577 d to each side at
// distance d; orthographic 5 to each side.
Camera TrackCamera(ProjectionKind kind) {
    Camera camera;
    if (kind == ProjectionKind::Perspective) {
        camera.SetPerspective(60.0f, 0.5f, 50.0f);
    } else {
        camera.SetOrthographic(5.0f, 0.5f, 50.0f);
    }
    camera.SetPosition({0, 0, 0});
    camera.LookAt({0, 0, 1});
    return camera;
}

Bounds Box(glm::vec3 center, float half) {
    return {center - glm::vec3(half), center + glm::vec3(half)};
}

TEST(ViewFrustum, LeavesOutOnlyBoxesWhollyOutOfSight) {
    struct Case {
        const char* name;
        Bounds box;
        bool perspective, orthographic;
    };
    const Case cases[] = {
        {"ahead", Box({0, 0, 10}, 1), true, true},
        {"behind the eye", Box({0, 0, -5}, 1), false, false},
        {"beyond the far plane", Box({0, 0, 60}, 1), false, false},
        {"across the far plane", Box({0, 0, 50.5f}, 1), true, true},
        {"nearer than the near plane", Box({0, 0, 0.2f}, 0.1f), false, false},
        // At 11 ahead, the box's far side, the perspective view reaches 6.35 to the side, the
        // orthographic one 5 at any distance.
        {"a corner inside one side", Box({6.5f, 0, 10}, 1), true, false},
        {"wholly past the other side", Box({-8.0f, 0, 10}, 1), false, false},
        {"above", Box({0, 9, 10}, 1), false, false},
        {"around the eye", Box({0, 0, 0}, 100), true, true},
    };
    auto frustum = [](ProjectionKind kind) {
        const Camera camera = TrackCamera(kind);
        return ViewFrustum(camera.ProjectionMatrix({1, 1}) * camera.ViewMatrix());
    };
    const ViewFrustum perspective = frustum(ProjectionKind::Perspective);
    const ViewFrustum orthographic = frustum(ProjectionKind::Orthographic);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(perspective.MayShow(c.box), c.perspective);
        EXPECT_EQ(orthographic.MayShow(c.box), c.orthographic);
    }
}

}  // namespace
}  // namespace engine::render
