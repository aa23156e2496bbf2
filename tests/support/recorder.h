#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace testing_support {

/// Logs every hook it receives as "label:Hook" into a shared log, and can run an action inside
/// a chosen hook, so tests assert on the order of what the engine called.
class Recorder : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Recorder";

    /// Picked up by the next Recorder made, so hooks that run inside AddComponent are logged.
    static inline std::vector<std::string>* s_NextLog = nullptr;
    static inline std::string s_NextLabel = "r";

    std::vector<std::string>* log = s_NextLog;
    std::string label = s_NextLabel;
    /// Runs once inside the named hook ("OnCreate", "OnUpdate"...).
    std::string actionHook;
    std::function<void(Recorder&)> action;

    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnStart() override { Note("OnStart"); }
    void OnPhysicsStep() override { Note("OnPhysicsStep"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnCollisionEnter(const engine::Collision&) override { Note("OnCollisionEnter"); }
    void OnTriggerEnter(engine::Component&) override { Note("OnTriggerEnter"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "OnPause" : "OnResume"); }
    void OnScreenResize() override { Note("OnScreenResize"); }
    void OnApplicationQuit() override { Note("OnQuit"); }
    void OnDestroy() override { Note("OnDestroy"); }

    /// Frame-skipping variant for tests that only care about the one-off hooks.
    void Note(const char* hook) {
        if (log) log->push_back(label + ":" + hook);
        if (action && actionHook == hook) {
            auto run = std::move(action);
            action = nullptr;
            run(*this);
        }
    }
};

/// Like Recorder, but without per-frame hooks: costs nothing per frame.
class QuietRecorder : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "QuietRecorder";
    std::vector<std::string>* log = nullptr;
    std::string label = "q";
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnStart() override { Note("OnStart"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* hook) {
        if (log) log->push_back(label + ":" + hook);
    }
};

}  // namespace testing_support
