// The race camera in every shipped level, followed through a won race: it never flies into a
// hoop stand, a hurdle or a gate, and keeps its distance from the opponent.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/present/camera.h"
#include "engine/present/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "level/game_manager.h"
#include "levels/level_run.h"

namespace levels_test {
namespace {

using game::GameState;

/// A drawn part of the track's furniture, as the box of its mesh in the object's frame; a mesh
/// turned within its object gets the box of its longest side every way.
struct Part {
    const engine::GameObject* object;
    glm::vec3 centre;  ///< in the object's frame, scaled
    glm::vec3 half;

    float Gap(glm::vec3 eye) const {
        const engine::Transform& t = object->GetTransform();
        const glm::vec3 local = glm::inverse(t.Rotation()) * (eye - t.Position()) - centre;
        return glm::length(glm::max(glm::abs(local) - half, glm::vec3(0.0f)));
    }
};

std::vector<Part> Furniture(engine::Scene& scene) {
    std::vector<Part> parts;
    const std::function<void(const engine::GameObject&)> visit = [&](const engine::GameObject& o) {
        if (const auto* mesh = o.GetComponent<engine::MeshRenderer>()) {
            const glm::vec3 scale = o.GetTransform().LossyScale();
            glm::vec3 half = 0.5f * mesh->m_Scale * scale;
            if (mesh->m_Rotation != glm::vec3(0.0f))
                half = glm::vec3(std::max({half.x, half.y, half.z}));
            parts.push_back({&o, mesh->m_Offset * scale, half});
        }
        for (const engine::Transform* child : o.GetTransform().Children())
            visit(child->GetGameObject());
    };
    for (const char* group : {"Hoops", "Hurdles", "Gates"})
        if (const engine::GameObject* root = scene.FindObject(group)) visit(*root);
    return parts;
}

class LevelCameraTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelCameraTest, StaysClearOfTheFurnitureAndTheOpponentFromTheStartToTheFinalPose) {
    LevelRun run;
    ASSERT_TRUE(run.Start(GetParam(), PlayAndLean(kGoodLean)));
    const std::vector<Part> parts = Furniture(run.World().GetScene());
    ASSERT_FALSE(parts.empty());
    float nearestPart = 1e9f;
    float nearestOpponent = 1e9f;
    std::string nearestName;
    const auto look = [&] {
        const engine::Camera* camera = engine::Camera::Main(run.World());
        if (!camera) return;
        const glm::vec3 eye = camera->GetTransform().Position();
        for (const Part& p : parts) {
            if (!p.object->ActiveInHierarchy()) continue;
            const float gap = p.Gap(eye);
            if (gap < nearestPart) {
                nearestPart = gap;
                nearestName = p.object->Name();
            }
        }
        nearestOpponent = std::min(nearestOpponent, glm::distance(eye, run.OpponentPosition()));
    };
    const bool decided = run.RunUntil(
        [&] {
            look();
            return run.Manager()->m_GameState != GameState::PreStart &&
                   run.Manager()->m_GameState != GameState::Started;
        },
        80.0);
    // And the glide to the final pose over the finish gate.
    run.RunUntil(
        [&] {
            look();
            return false;
        },
        2.0);
    ASSERT_TRUE(decided);
    // A metre of air: well past the near clip (0.3), so no stand ever fills the picture.
    EXPECT_GT(nearestPart, 1.0f) << "the camera came " << nearestPart << " from " << nearestName;
    // A runner left behind slips under the lens, well below it.
    EXPECT_GT(nearestOpponent, 4.0f);
}

std::vector<std::string> Levels() {
    std::vector<std::string> names;
    for (int n = 1; n <= 10; ++n)
        names.push_back("Level" + std::to_string(n));
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelCameraTest, ::testing::ValuesIn(Levels()),
                         [](const auto& paramInfo) { return paramInfo.param; });

}  // namespace
}  // namespace levels_test

namespace levels_test {
namespace {

// Portrait phones keep the designed width of view; a wide screen keeps enough height that the
// track ahead and the thrower stay in the picture.
TEST(WideScreen, TheRaceViewKeepsItsWidthOnPhonesAndItsHeightOnWideScreens) {
    struct Case {
        glm::vec2 screen;
        float minVertical;  ///< degrees
    };
    for (const Case& c : {Case{{540.0f, 960.0f}, 85.0f}, Case{{1080.0f, 2400.0f}, 100.0f},
                          Case{{1280.0f, 720.0f}, 61.9f}, Case{{2400.0f, 1080.0f}, 61.9f}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        LevelRun run;
        run.SetScreen(c.screen);
        ASSERT_TRUE(run.Start("Level1", engine::ScriptedInput{}));
        run.Frames(2);
        const auto* camera = engine::Camera::Main(run.World());
        ASSERT_NE(camera, nullptr);
        const float vertical = camera->FieldOfView();
        const float across = glm::degrees(
            2.0f * std::atan(std::tan(glm::radians(vertical) * 0.5f) * c.screen.x / c.screen.y));
        EXPECT_GE(vertical, c.minVertical);
        // Never narrower than the lanes need.
        EXPECT_GE(across, 57.9f);
    }
}

// Where the camera puts the runner and the track ahead, as fractions of the screen from its
// lower-left corner, through a won race on a screen of `pixels`.
struct RaceView {
    float lowestRunner = 1.0f;  ///< the runner's lowest point on screen during the race
    float highestAhead = 0.0f;  ///< the track 40 units ahead of the runner, at its highest
    glm::vec2 thrower{-1.0f};   ///< the runner at the power bar, its feet
    glm::vec2 throwerHead{-1.0f};
};

RaceView WatchRace(glm::vec2 pixels) {
    RaceView view;
    LevelRun run;
    run.SetScreen(pixels);
    // The play button keeps its distance from the bottom edge in the canvas's units.
    const float unitPixels = std::min(pixels.x / 1080.0f, pixels.y / 1920.0f);
    engine::ScriptedInput script;
    script.Tap(1.0, 0, {0.5f, 520.0f * unitPixels / pixels.y});
    script.Drag(1.6, 0, kSlideStart, kSlideStart + glm::vec2(kGoodLean, 0.0f), 0.3);
    EXPECT_TRUE(run.Start("Level1", std::move(script)));
    const auto onScreen = [&](glm::vec3 world) {
        const glm::vec3 p = engine::Camera::Main(run.World())->WorldToScreenPoint(world);
        return glm::vec2(p) / pixels;
    };
    const bool won = run.RunUntil(
        [&] {
            if (run.Manager()->m_GameState == GameState::Started) {
                const glm::vec3 runner = run.PlayerPosition();
                view.lowestRunner = std::min(view.lowestRunner, onScreen(runner).y);
                view.highestAhead =
                    std::max(view.highestAhead, onScreen({0.0f, 0.0f, runner.z + 40.0f}).y);
            }
            return run.Manager()->m_GameState == GameState::Endgame;
        },
        60.0);
    EXPECT_TRUE(won) << "the race was not won";
    // The camera has glided to its final pose and the bar sweeps.
    run.Seconds(2.5);
    view.thrower = onScreen(run.PlayerPosition());
    view.throwerHead = onScreen(run.PlayerPosition() + glm::vec3(0.0f, 1.8f, 0.0f));
    return view;
}

// A wide screen used to frame the race like a slot: the runner at the power bar fell out of the
// bottom of the picture.
TEST(WideScreen, TheRunnerAndTheTrackAheadStayInViewOnEveryScreenShape) {
    for (glm::vec2 screen : {glm::vec2{540.0f, 960.0f}, glm::vec2{1080.0f, 2400.0f},
                             glm::vec2{1280.0f, 720.0f}, glm::vec2{2400.0f, 1080.0f}}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        const RaceView view = WatchRace(screen);
        EXPECT_GT(view.lowestRunner, 0.2f) << "the runner ran low in the picture";
        EXPECT_LT(view.highestAhead, 0.9f) << "the track ahead ran off the top";
        for (glm::vec2 p : {view.thrower, view.throwerHead}) {
            EXPECT_GT(p.x, 0.1f);
            EXPECT_LT(p.x, 0.9f);
            EXPECT_GT(p.y, 0.05f) << "the thrower is cut off at the bottom";
            EXPECT_LT(p.y, 0.9f);
        }
    }
}

}  // namespace
}  // namespace levels_test
