/*
 * Checks that the camera's conversions between world points, pixels and rays agree with each other
 * and with its own view and projection matrices. The parameterised tests run the same checks on
 * two perspective and two orthographic cameras. The later tests pin down the conventions with
 * hand-worked numbers: pixel origin at the lower left, y up, depth in world units along the view
 * direction, and +z as the default forward.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>

namespace engine::render {
namespace {

// A portrait screen whose width and height differ, so mixing up the two axes or the aspect ratio
// changes the expected pixels.
constexpr glm::vec2 kViewport{450.0f, 800.0f};

struct CameraCase {
    std::string name;
    ProjectionKind kind;
    glm::vec3 position;
    glm::vec3 target;
};

void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.name;
}

Camera MakeCamera(const CameraCase& c) {
    Camera camera;
    if (c.kind == ProjectionKind::Perspective) {
        camera.SetPerspective(60.0f, 0.3f, 500.0f);
    } else {
        camera.SetOrthographic(6.0f, 0.3f, 500.0f);
    }
    // The position goes in before LookAt because the facing direction runs from the camera's
    // position to the target.
    camera.SetPosition(c.position);
    camera.LookAt(c.target);
    return camera;
}

// The tolerance is per component, in the units of the points: world units for positions, pixels
// for x and y of a screen point.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraConversions : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraConversions, WorldToScreenAndBackReturnsTheSamePoint) {
    const Camera camera = MakeCamera(GetParam());
    const glm::vec3 worlds[] = {{0, 0, 10}, {3, 1, 20}, {-2, 4, 6}, {1.5f, -2, 40}, {0, 2, 2}};
    for (const glm::vec3& world : worlds) {
        const glm::vec3 screen = camera.WorldToScreen(world, kViewport);
        // Screen z is the depth in front of the camera. The points are picked to lie ahead of all
        // four cameras, and a new case that puts one behind stops here instead of giving a
        // confusing round-trip error.
        ASSERT_GT(screen.z, 0.0f) << "test point behind the camera";
        ExpectNear(camera.ScreenToWorld(screen, kViewport), world, 1e-3f);
    }
}

TEST_P(CameraConversions, ScreenToWorldAndBackReturnsTheSamePixel) {
    const Camera camera = MakeCamera(GetParam());
    // The z of each entry is the depth to unproject at, which a pixel alone does not fix. The list
    // includes the two opposite screen corners, (0, 0) and (450, 800).
    const glm::vec3 screens[] = {
        {0, 0, 5}, {450, 800, 5}, {225, 400, 12}, {10, 790, 30}, {440, 3, 1}};
    for (const glm::vec3& screen : screens) {
        ExpectNear(camera.WorldToScreen(camera.ScreenToWorld(screen, kViewport), kViewport), screen,
                   1e-2f);
    }
}

TEST_P(CameraConversions, AgreesWithTheMatricesTheGpuUses) {
    const Camera camera = MakeCamera(GetParam());
    const glm::mat4 clipFromWorld = camera.ProjectionMatrix(kViewport) * camera.ViewMatrix();
    const glm::vec3 worlds[] = {{0, 0, 10}, {3, 1, 20}, {-2, 4, 6}, {1.5f, -2, 40}};
    for (const glm::vec3& world : worlds) {
        const glm::vec4 clip = clipFromWorld * glm::vec4(world, 1.0f);
        // The divide by w gives the perspective shrink; under an orthographic projection w is 1
        // and it changes nothing.
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Normalised coordinates run from -1 to 1, so they are halved and shifted to 0 to 1 before
        // scaling. An ndc of (0, 0) becomes (225, 400), the middle of the viewport. Depth is left
        // out of the comparison because screen z is a world distance, not a clip depth.
        const glm::vec2 pixels = (ndc * 0.5f + 0.5f) * kViewport;
        const glm::vec3 screen = camera.WorldToScreen(world, kViewport);
        EXPECT_NEAR(screen.x, pixels.x, 1e-2f);
        EXPECT_NEAR(screen.y, pixels.y, 1e-2f);
    }
}

TEST_P(CameraConversions, EveryPointOfARayLandsOnItsPixel) {
    const Camera camera = MakeCamera(GetParam());
    const glm::vec2 pixels[] = {{225, 400}, {0, 0}, {450, 800}, {100, 650}};
    for (const glm::vec2& pixel : pixels) {
        const Ray ray = camera.ScreenPointToRay(pixel, kViewport);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        EXPECT_NEAR(camera.WorldToScreen(ray.origin, kViewport).z, camera.NearPlane(), 1e-3f)
            << "rays start on the near plane";
        // Moving along the ray must change the depth and not the pixel. In perspective the rays
        // fan out from the eye, while in orthographic they run parallel, so the same check covers
        // two different ways of building them.
        for (float distance : {0.0f, 1.0f, 15.0f, 90.0f}) {
            const glm::vec3 screen = camera.WorldToScreen(ray.GetPoint(distance), kViewport);
            EXPECT_NEAR(screen.x, pixel.x, 1e-2f) << "distance " << distance;
            EXPECT_NEAR(screen.y, pixel.y, 1e-2f) << "distance " << distance;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothProjections, CameraConversions,
    ::testing::Values(
        CameraCase{"PerspectiveDownTheTrack", ProjectionKind::Perspective, {0, 6, -8}, {0, 1, 6}},
        CameraCase{"PerspectiveFromTheSide", ProjectionKind::Perspective, {-10, 3, 5}, {0, 0, 8}},
        CameraCase{"OrthographicDownTheTrack", ProjectionKind::Orthographic, {0, 6, -8}, {0, 1, 6}},
        CameraCase{"OrthographicTilted", ProjectionKind::Orthographic, {4, 10, -3}, {-1, 0, 9}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// A camera at the origin looking down +z, the game's forward.
TEST(CameraScreenConvention, OriginIsLowerLeftWithXToTheRightAndYUp) {
    for (ProjectionKind kind : {ProjectionKind::Perspective, ProjectionKind::Orthographic}) {
        Camera camera;
        if (kind == ProjectionKind::Perspective) camera.SetPerspective(60, 0.3f, 100);
        if (kind == ProjectionKind::Orthographic) camera.SetOrthographic(5, 0.3f, 100);
        // A new camera sits at the origin facing +z, so a point 10 ahead lands on the middle pixel
        // and reports a depth of 10.
        const glm::vec3 centre = camera.WorldToScreen({0, 0, 10}, kViewport);
        EXPECT_NEAR(centre.x, 225.0f, 1e-3f);
        EXPECT_NEAR(centre.y, 400.0f, 1e-3f);
        EXPECT_NEAR(centre.z, 10.0f, 1e-5f);
        EXPECT_GT(camera.WorldToScreen({1, 0, 10}, kViewport).x, 225.0f) << "+x is screen right";
        EXPECT_GT(camera.WorldToScreen({0, 1, 10}, kViewport).y, 400.0f) << "+y is screen up";
        const glm::vec3 lowerLeft = camera.ScreenToWorld({0, 0, 10}, kViewport);
        EXPECT_LT(lowerLeft.x, 0.0f);
        EXPECT_LT(lowerLeft.y, 0.0f);
    }
}

TEST(CameraScreenConvention, FieldOfViewAndOrthographicSizeSpanTheScreenHeight) {
    Camera perspective;
    perspective.SetPerspective(60.0f, 0.3f, 100.0f);
    // The 60 degree field of view is the full vertical angle, so half of it, 30 degrees, reaches
    // the top edge. At depth 10 that is 10 x tan 30°, about 5.77 units up, which must land at y =
    // 800.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(perspective.WorldToScreen({0, top, 10}, kViewport).y, 800.0f, 1e-2f);

    Camera ortho;
    ortho.SetOrthographic(4.0f, 0.3f, 100.0f);
    // The orthographic size is half the visible height, so y = 4 is the top edge and y = -4 the
    // bottom. The depths of 50 and 2 differ to show that distance does not matter here.
    EXPECT_NEAR(ortho.WorldToScreen({0, 4, 50}, kViewport).y, 800.0f, 1e-2f);
    EXPECT_NEAR(ortho.WorldToScreen({0, -4, 2}, kViewport).y, 0.0f, 1e-2f);
    // Half the width follows from the viewport's shape: 4 x 450 / 800 = 2.25 units reaches the
    // right edge.
    EXPECT_NEAR(ortho.WorldToScreen({4.0f * 450 / 800, 0, 7}, kViewport).x, 450.0f, 1e-2f);
    // A set aspect wins over the viewport's.
    ortho.SetAspect(1.0f);
    // With the aspect fixed at 1 the half width equals the half height, so x = 4 now lands on
    // pixel 450 where 2.25 did before.
    EXPECT_NEAR(ortho.WorldToScreen({4, 0, 7}, kViewport).x, 450.0f, 1e-2f);
}

TEST(CameraScreenConvention, PointsBehindTheCameraHaveNegativeDepth) {
    Camera camera;
    camera.SetPosition({0, 0, 5});
    // The camera at z = 5 faces +z, so the point at z = 1 is 4 units behind it. Callers can use
    // the sign of z to reject such points.
    EXPECT_LT(camera.WorldToScreen({0, 0, 1}, kViewport).z, 0.0f);
}

TEST(CameraLookAt, FacesTheTargetWithScreenUpAbove) {
    Camera camera;
    camera.SetPosition({2, 5, -6});
    camera.LookAt({0, 1, 8});
    ExpectNear(camera.Forward(), glm::normalize(glm::vec3(0, 1, 8) - glm::vec3(2, 5, -6)), 1e-5f);
    EXPECT_GT(camera.Up().y, 0.0f);
    // Keeping the right vector level means the horizon stays flat however far the camera is
    // pitched.
    EXPECT_NEAR(camera.Right().y, 0.0f, 1e-5f) << "no roll";
    // Rotation set directly: a quarter turn about y looks along +x.
    camera.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ExpectNear(camera.Forward(), {1, 0, 0}, 1e-5f);
    // The same turn that carries +z to +x carries +x to -z, which fixes the direction of rotation
    // as well as the forward axis.
    ExpectNear(camera.Right(), {0, 0, -1}, 1e-5f);
}

}  // namespace
}  // namespace engine::render
