#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/world/headless_driver.h"
#include "engine/world/world.h"

namespace testing_support {

/// A world with an empty loaded scene, objects built in code, and frames stepped by hand. Frames
/// are 1/50 s by default so that one frame is exactly one physics step.
class SceneFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    SceneFixture() {
        world.LoadSceneNow("Test", [](engine::Scene&) {});
    }
    /// Tears the scene down while the test's own members (logs the hooks write to) still live.
    void TearDown() override {
        world.LoadSceneNow("TornDown", [](engine::Scene&) {});
    }

    engine::Scene& scene() { return world.GetScene(); }

    engine::GameObject& Make(std::string name, engine::GameObject* parent = nullptr) {
        return scene().CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
    }
    template <typename T>
    T& Add(engine::GameObject& object) {
        return *object.AddComponent<T>();
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            world.Frame(dt);
    }
    /// Whole frames of `kFrame` covering `seconds`.
    void Seconds(double seconds) { Frames(static_cast<int>(std::llround(seconds / kFrame))); }

    engine::World world;
};

}  // namespace testing_support
