/*
 * Checks that a Camera converts between world and screen space consistently for perspective and
 * orthographic views, how the main camera is picked, and what validation reports. The conversion
 * tests run once for each Projection listed at the instantiation, and each builds its camera with
 * MakeCamera, which also sets the world's screen size that pixels and aspect depend on. A screen
 * point carries its depth ahead of the camera as z, in world units. The tests of the main camera
 * switch components and objects on and off between lookups, so the order of their steps matters.
 */
#include "engine/present/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <string>

#include "support/scene_fixture.h"

namespace engine {
namespace {

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The euler angles are in degrees.
struct Projection {
    std::string name;
    bool orthographic;
    glm::vec2 screen;
    glm::vec3 position;
    glm::vec3 euler;
};

class CameraConversions : public testing_support::SceneFixture,
                          public ::testing::WithParamInterface<Projection> {
protected:
    // Sets both the field of view and the orthographic size whichever projection is used; the
    // expected values in the tests rely on 60 degrees and 5 units.
    Camera& MakeCamera(const Projection& p) {
        world.SetScreenSize(p.screen);
        GameObject& o = Make("Camera");
        o.GetTransform().SetPosition(p.position);
        o.GetTransform().SetEulerAngles(p.euler);
        Camera& c = Add<Camera>(o);
        c.m_Orthographic = p.orthographic;
        c.m_FieldOfView = 60.0f;
        c.m_OrthographicSize = 5.0f;
        return c;
    }
};

TEST_P(CameraConversions, ScreenPointsAndDepthsRoundTripThroughTheWorld) {
    const Projection& p = GetParam();
    const Camera& camera = MakeCamera(p);
    const glm::vec3 screenPoints[] = {{0, 0, 3},
                                      {p.screen.x, p.screen.y, 12},
                                      {p.screen.x * 0.25f, p.screen.y * 0.8f, 0.5f},
                                      {p.screen.x * 0.5f, p.screen.y * 0.5f, 40}};
    // A round trip alone would let an error made equally in both directions cancel out. The test
    // that looks straight ahead, up and right pins down where points really land.
    for (const glm::vec3& s : screenPoints) {
        const glm::vec3 inWorld = camera.ScreenToWorldPoint(s);
        const glm::vec3 back = camera.WorldToScreenPoint(inWorld);
        // x and y are in pixels and z is in world units, which is why the tolerances differ.
        EXPECT_NEAR(back.x, s.x, 0.05f) << "screen " << s.x << "," << s.y;
        EXPECT_NEAR(back.y, s.y, 0.05f) << "screen " << s.x << "," << s.y;
        EXPECT_NEAR(back.z, s.z, 1e-3f) << "screen " << s.x << "," << s.y;
    }
}

TEST_P(CameraConversions, TheRayThroughAScreenPointPassesItsWorldPoints) {
    const Projection& p = GetParam();
    const Camera& camera = MakeCamera(p);
    // Away from the middle on both axes, so that swapped or mirrored axes would show.
    const glm::vec2 screen{p.screen.x * 0.9f, p.screen.y * 0.15f};
    const Ray ray = camera.ScreenPointToRay(screen);
    // The projection onto the ray below assumes a direction of unit length.
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
    for (float depth : {2.0f, 25.0f}) {
        const glm::vec3 target = camera.ScreenToWorldPoint({screen, depth});
        const glm::vec3 along = target - ray.origin;
        // The target lies on the ray: no part of it across the ray's direction.
        const glm::vec3 across = along - ray.direction * glm::dot(along, ray.direction);
        EXPECT_LT(glm::length(across), 1e-3f) << "depth " << depth;
        // Being on the line is not enough: a positive value puts the point ahead of the origin
        // rather than behind it.
        EXPECT_GT(glm::dot(along, ray.direction), 0.0f) << "depth " << depth;
    }
    // The ray starts on the near plane.
    EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.m_NearClip, 1e-3f);
}

TEST_P(CameraConversions, PixelsCountFromTheLowerLeftAgainstTheWorldScreenSize) {
    const Projection& p = GetParam();
    const Camera& camera = MakeCamera(p);
    const Transform& t = camera.GetTransform();
    const glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;

    const glm::vec3 centre = camera.WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, p.screen.x * 0.5f, 0.05f);
    EXPECT_NEAR(centre.y, p.screen.y * 0.5f, 0.05f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
    EXPECT_GT(camera.WorldToScreenPoint(ahead + t.Up()).y, centre.y) << "up is up the screen";
    EXPECT_GT(camera.WorldToScreenPoint(ahead + t.Right()).x, centre.x) << "right is right";
    // A point behind the camera has a negative depth, which is how a caller can tell it from one
    // in view.
    EXPECT_LT(camera.WorldToScreenPoint(t.Position() - t.Forward()).z, 0.0f) << "behind";

    // The top edge of the view, at 10 units: half the orthographic size, or the half angle.
    const float halfHeight = p.orthographic ? 5.0f : 10.0f * std::tan(glm::radians(60.0f) * 0.5f);
    // For the perspective cameras halfHeight is 10 * tan(30 degrees), about 5.77 units; for the
    // orthographic ones it is 5 at any distance. A point that far up must land on the top row of
    // the screen.
    const glm::vec3 top = camera.WorldToScreenPoint(ahead + t.Up() * halfHeight);
    EXPECT_NEAR(top.y, p.screen.y, 0.5f);
    // Half the width is half the height times the aspect: at 1080 x 1920 the aspect is 0.5625, so
    // 5.77 becomes about 3.25 units.
    const glm::vec3 side =
        camera.WorldToScreenPoint(ahead + t.Right() * halfHeight * camera.Aspect());
    EXPECT_NEAR(side.x, p.screen.x, 0.5f);
    EXPECT_FLOAT_EQ(camera.Aspect(), p.screen.x / p.screen.y);
}

// The rows mix portrait and landscape screens with level, turned and rolled cameras. One is
// pitched by 90 degrees, where Euler angles become degenerate.
INSTANTIATE_TEST_SUITE_P(
    BothProjections, CameraConversions,
    ::testing::Values(
        Projection{"PerspectivePortrait", false, {1080, 1920}, {0, 6.5f, -7.5f}, {20, 0, 0}},
        Projection{"PerspectiveLandscapeTurned", false, {1920, 1080}, {3, 2, 1}, {-10, 130, 15}},
        Projection{"PerspectiveSmall", false, {540, 960}, {0, 0, 0}, {0, 0, 0}},
        Projection{"OrthographicPortrait", true, {1080, 1920}, {0, 10, 0}, {90, 0, 0}},
        Projection{"OrthographicTurned", true, {1440, 3120}, {-4, 3, 8}, {35, -70, 5}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

class MainCamera : public testing_support::SceneFixture {
protected:
    // The tag goes on the object, not on the camera component.
    Camera& CameraOn(std::string name, bool tagged, GameObject* parent = nullptr) {
        GameObject& o = Make(std::move(name), parent);
        if (tagged) o.SetTag("MainCamera");
        return Add<Camera>(o);
    }
};

TEST_F(MainCamera, PrefersALiveTaggedCameraElseTheFirstLiveOne) {
    EXPECT_EQ(Camera::Main(world), nullptr) << "no camera yet";

    Camera& first = CameraOn("First", false);
    Camera& tagged = CameraOn("Tagged", true);
    // The tagged camera was made second, so it wins by its tag and not by its place in the order.
    EXPECT_EQ(Camera::Main(world), &tagged);

    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &first) << "a disabled tagged camera does not count";
    // Enabled again first, so that the inactive object is the only thing that rules it out in the
    // next check.
    tagged.SetEnabled(true);
    tagged.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &first) << "nor one on an inactive object";

    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(MainCamera, LooksIntoChildrenInHierarchyOrder) {
    GameObject& rig = Make("Rig");
    Camera& untaggedChild = CameraOn("Eye", false, &rig);
    CameraOn("Later", false);
    // Eye sits under the first root object and Later is the second root, so a child of an earlier
    // root comes before a later root.
    EXPECT_EQ(Camera::Main(world), &untaggedChild);

    GameObject& hiddenRig = Make("HiddenRig");
    Camera& hiddenTagged = CameraOn("Eye", true, &hiddenRig);
    // Only the parent is switched off. The tagged object keeps its own active flag, so the lookup
    // has to take its ancestors into account.
    hiddenRig.SetActive(false);
    EXPECT_EQ(Camera::Main(world), &untaggedChild) << "its parent is inactive";
    hiddenRig.SetActive(true);
    EXPECT_EQ(Camera::Main(world), &hiddenTagged);
}

TEST(CameraDesign, ValuesThatMakeNoViewAreNamed) {
    // Each breakIt spoils a default camera in one respect, so exactly one problem is expected, and
    // its whole text is compared, values included.
    struct Case {
        const char* name;
        void (*breakIt)(Camera&);
        const char* problem;
    } cases[] = {
        {"flat view", [](Camera& c) { c.m_FieldOfView = 0.0f; },
         "m_FieldOfView must be between 0 and 180 degrees, got 0"},
        {"clips the wrong way round", [](Camera& c) { c.m_FarClip = 0.05f; },
         "the clip distances need 0 < m_NearClip < m_FarClip, got 0.1 and 0.05"},
        {"near fade ending beyond its start",
         [](Camera& c) {
             c.m_NearFadeStart = 2.0f;
             c.m_NearFadeEnd = 3.0f;
         },
         "the near fade needs 0 <= m_NearFadeEnd <= m_NearFadeStart, got 3 and 2"},
        {"negative near fade", [](Camera& c) { c.m_NearFadeEnd = -1.0f; },
         "the near fade needs 0 <= m_NearFadeEnd <= m_NearFadeStart, got -1 and 0"},
    };
    const auto& type = TypeOf<Camera>();
    // The cases build on this: were the default camera itself invalid, their counts of one would
    // not hold.
    EXPECT_TRUE(type.validate(Camera()).empty());
    for (const Case& c : cases) {
        Camera camera;
        c.breakIt(camera);
        const auto problems = type.validate(camera);
        ASSERT_EQ(problems.size(), 1u) << c.name;
        EXPECT_EQ(problems[0], c.problem) << c.name;
    }
}

TEST_F(MainCamera, HandsItsNearFadeToTheRenderer) {
    Camera& camera = CameraOn("Eye", true);
    camera.m_NearFadeStart = 4.6f;
    camera.m_NearFadeEnd = 3.4f;
    const render::Camera view = camera.ToRenderCamera();
    EXPECT_FLOAT_EQ(view.NearFadeAt(5.0f), 1.0f);
    // The fade runs from 1 at 4.6 units down to 0 at 3.4. At 4.0 that is (4.0 - 3.4) / (4.6 -
    // 3.4), or 0.5; outside the range it stays at 1 or 0.
    EXPECT_NEAR(view.NearFadeAt(4.0f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(view.NearFadeAt(3.0f), 0.0f);
}

}  // namespace
}  // namespace engine
