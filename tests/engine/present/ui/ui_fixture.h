#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/sdl_events.h"
#include "engine/present/ui/ui_event_system.h"
#include "support/scene_fixture.h"
#include "ui_scene.h"

namespace ui_test {

/// A world with the input stage and the UI event system, a screen of `screen` pixels (one pixel
/// per window point), and a pointer driven with SDL mouse events as the window would send them.
class UiFixture : public testing_support::SceneFixture {
protected:
    UiFixture() { SetScreen({1080.0f, 1920.0f}); }

    void SetScreen(glm::vec2 pixels) {
        world.SetScreenSize(pixels);
        input.SetScreen(pixels, pixels);
    }
    glm::vec2 Screen() const { return world.ScreenSize(); }

    /// Pointer actions at screen pixels (lower-left origin); each runs one frame.
    void Press(glm::vec2 p) { Send(test_input::MouseDown(X(p), Y(p))); }
    void MoveTo(glm::vec2 p) { Send(test_input::MouseMove(X(p), Y(p))); }
    void Release(glm::vec2 p) { Send(test_input::MouseUp(X(p), Y(p))); }
    void Tap(glm::vec2 p) {
        Press(p);
        Release(p);
    }
    /// A key pressed and let go of, a frame each.
    void PressKey(SDL_Keycode key) {
        Send(test_input::KeyEvent(SDL_KEYDOWN, key));
        Send(test_input::KeyEvent(SDL_KEYUP, key));
    }
    /// The centre of an element on the screen, in pixels.
    glm::vec2 CentreOf(const engine::RectTransform& element) {
        const auto* canvas = element.GetGameObject().GetComponentInParent<engine::Canvas>();
        return element.CanvasRect().Center() * canvas->ScaleFactor();
    }

    engine::InputSystem input;

private:
    // The input stage must be in the frame before the UI event system that reads it.
    bool m_InputWired = [this] {
        world.AddSystem(&input);
        world.SetService(&input);
        return true;
    }();

protected:
    std::unique_ptr<engine::UiEventSystem> ui = std::make_unique<engine::UiEventSystem>(world);
    std::vector<std::string> log;

    PressLog& MakeTarget(std::string label) {
        auto& target = Add<PressLog>(Make("Target " + label));
        target.log = &log;
        target.label = std::move(label);
        return target;
    }

private:
    int X(glm::vec2 p) const { return static_cast<int>(std::lround(p.x)); }
    int Y(glm::vec2 p) const { return static_cast<int>(std::lround(Screen().y - p.y)); }
    void Send(const SDL_Event& e) {
        input.HandleEvent(e);
        Frames(1);
    }
};

}  // namespace ui_test
