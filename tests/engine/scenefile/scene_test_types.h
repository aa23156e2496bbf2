/*
 * Provides the components, registry, settings and in-memory scene source that scene-file tests
 * share. A test stores JSON text in a MemorySource under a scene name. When the world asks for
 * that scene, the source hands a SceneBuilder its reader together with the shared settings and
 * registry, and keeps the errors for the test to print. Each component's Describe ties the names
 * used in the text to members, and a type has to be in TestRegistry before a scene can use it.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/events/event.h"
#include "engine/log/log.h"
#include "engine/scene/component.h"
#include "engine/scene/field.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/project_settings.h"
#include "engine/scenefile/scene_builder.h"
#include "engine/tasks/task.h"
#include "engine/world/scene_source.h"
#include "engine/world/world.h"

namespace scenefile_test {

enum class Mode { Idling, Running, EndGame };

}  // namespace scenefile_test

// Ties each Mode value to its name as text. A new enumerator needs its own row here, since the
// table does not follow the enum by itself.
template <>
struct engine::EnumNames<scenefile_test::Mode> {
    static constexpr std::pair<const char*, scenefile_test::Mode> kValues[] = {
        {"Idling", scenefile_test::Mode::Idling},
        {"Running", scenefile_test::Mode::Running},
        {"EndGame", scenefile_test::Mode::EndGame},
    };
    static const auto& Values() { return kValues; }
};

namespace scenefile_test {

/// A component referred to by type.
class Target : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Target";
    // The string is the key that scene text uses, as in "m_Id": 1, so renaming it breaks those
    // texts even though the code still compiles.
    static void Describe(engine::TypeBuilder<Target>& t) { t.Field("m_Id", &Target::m_Id); }
    int m_Id = 0;
};

/// Another type on the same objects, so "the component of the field's type" has to choose.
class Other : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Other";
};

/// One field of every kind, with defaults unlike any value the tests write.
class Everything : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Everything";
    // The loader knows a field by what is listed here, so a new member also needs its own line.
    // The order matches the declarations below, which makes a gap easy to spot.
    static void Describe(engine::TypeBuilder<Everything>& t) {
        t.Field("m_Flag", &Everything::m_Flag)
            .Field("m_Count", &Everything::m_Count)
            .Field("m_Speed", &Everything::m_Speed)
            .Field("m_Label", &Everything::m_Label)
            .Field("m_Size", &Everything::m_Size)
            .Field("m_Offset", &Everything::m_Offset)
            .Field("m_Tint", &Everything::m_Tint)
            .Field("m_Mode", &Everything::m_Mode)
            .Field("m_Mask", &Everything::m_Mask)
            .Field("m_Icon", &Everything::m_Icon)
            .Field("m_Object", &Everything::m_Object)
            .Field("m_Hand", &Everything::m_Hand)
            .Field("m_Target", &Everything::m_Target)
            .Field("m_Objects", &Everything::m_Objects)
            .Field("m_Scores", &Everything::m_Scores);
    }
    bool m_Flag = false;
    int m_Count = 7;
    float m_Speed = 2.5f;
    std::string m_Label = "default";
    glm::vec2 m_Size{9.0f, 9.0f};
    glm::vec3 m_Offset{9.0f, 9.0f, 9.0f};
    engine::Color m_Tint{0.5f, 0.5f, 0.5f, 0.5f};
    Mode m_Mode = Mode::Idling;
    engine::LayerMask m_Mask{0x8000u};
    engine::Sprite m_Icon{"default"};
    engine::Ref<engine::GameObject> m_Object;
    engine::Ref<engine::Transform> m_Hand;
    engine::Ref<Target> m_Target;
    std::vector<engine::Ref<engine::GameObject>> m_Objects;
    // Starts with three elements, so a load that appended to the list instead of replacing it
    // would show in the size.
    std::vector<int> m_Scores{1, 2, 3};
};

/// A record inside a list, like a pool's description.
struct Entry {
    static constexpr std::string_view kTypeName = "Entry";
    static void Describe(engine::StructBuilder<Entry>& s) {
        // The third argument marks Template as required. Count may be left out of a record and
        // then keeps its default of 1.
        s.Field("Template", &Entry::Template, true).Field("Count", &Entry::Count);
    }
    engine::Ref<engine::GameObject> Template;
    int Count = 1;
};

// Holds a list of Entry records beside a single reference, so object references are exercised both
// nested inside a list element and directly on the component.
class Spawner : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Spawner";
    static void Describe(engine::TypeBuilder<Spawner>& t) {
        t.Field("Entries", &Spawner::Entries).Field("m_Single", &Spawner::m_Single);
    }
    std::vector<Entry> Entries;
    engine::Ref<engine::GameObject> m_Single;
};

/// A required reference and a check of its own.
class Strict : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Strict";
    static void Describe(engine::TypeBuilder<Strict>& t) {
        t.Field("m_Ball", &Strict::m_Ball, true)
            .Field("m_Divisor", &Strict::m_Divisor)
            .Validate([](const Strict& s) {
                // An empty list means the component passes. The default divisor of 1 gives no
                // problem, while a written 0 gives exactly one.
                std::vector<std::string> problems;
                if (s.m_Divisor == 0) problems.push_back("m_Divisor must not be 0");
                return problems;
            });
    }
    engine::Ref<engine::GameObject> m_Ball;
    int m_Divisor = 1;
};

/// Listens on a static channel while live, and leaves a delayed call and a stepped task behind
/// when it starts: what a scene replacement must clean up.
class Listener : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Listener";
    // Invoke finds its target by this string, so the call in OnStart depends on the registration.
    static void Describe(engine::TypeBuilder<Listener>& t) { t.Method("Later", &Listener::Later); }
    // One channel and one set of counters serve every Listener in every world of the test program.
    // A test that counts handlers or calls has to reset them first.
    static inline engine::Event<int> s_Channel;
    static inline int s_Heard = 0;
    static inline int s_LaterRan = 0;
    static inline int s_TaskSteps = 0;

    // Must stay paired with the Remove in OnDisable, with the same object and method. Otherwise
    // the static channel would keep a handler for a component that no longer exists.
    void OnEnable() override { s_Channel.Add(this, &Listener::Hear); }
    void OnDisable() override { s_Channel.Remove(this, &Listener::Hear); }
    void OnStart() override {
        // With frames of 0.02 s this falls due after about 500 frames, so it is still pending when
        // a test replaces the scene early on.
        Invoke("Later", 10.0f);
        StartTask(Forever());
    }
    void Hear(int) { ++s_Heard; }
    void Later() { ++s_LaterRan; }
    // Counts before it waits, so the first step is counted as soon as the task starts. The loop
    // has no exit: the task ends only when something outside stops it.
    engine::Task Forever() {
        for (;;) {
            ++s_TaskSteps;
            co_await engine::NextFrame{};
        }
    }
};

// Built on the first call and then shared by the whole test program. The reference is not const,
// so a type added by one test stays registered for the tests after it.
inline engine::ComponentRegistry& TestRegistry() {
    static engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::RegisterEngineComponents(r);
        r.Add<Target>();
        r.Add<Other>();
        r.Add<Everything>();
        r.Add<Spawner>();
        r.Add<Strict>();
        r.Add<Listener>();
        return r;
    }();
    return registry;
}

// Parsed once, on the first call, and const from then on. Scene texts in the tests can draw on
// these two tags and four layers.
inline const engine::ProjectSettings& TestSettings() {
    static const engine::ProjectSettings settings = [] {
        engine::ProjectSettings s;
        std::vector<engine::SceneError> errors;
        s.Parse(
            R"({"tags": ["Player", "Hoop"], "layers": ["Default", "Ground", "Runner", "Ball"]})",
            "assets/project.json", errors);
        return s;
    }();
    return settings;
}

/// Scene and prefab files held in memory, served to a world by scene name.
class MemorySource : public engine::SceneSource {
public:
    std::map<std::string, std::string> files;
    std::vector<engine::SceneError> errors;

    void Scene(const std::string& name, std::string text) {
        // The key comes from SceneFile, the same function HasScene and BuildScene use, so storing
        // and looking up agree. Storing a name again replaces its text.
        files[engine::SceneBuilder::SceneFile(name)] = std::move(text);
    }
    void Prefab(const std::string& name, std::string text) {
        files[engine::SceneBuilder::PrefabFile(name)] = std::move(text);
    }
    bool HasScene(std::string_view name) const override {
        return files.count(engine::SceneBuilder::SceneFile(name)) > 0;
    }
    bool BuildScene(std::string_view name, engine::Scene& scene) override {
        // Cleared first, so ErrorLines speaks of the latest build only and not of an earlier
        // failed one.
        errors.clear();
        // A builder is made for each load and reads through the map at that moment, so text stored
        // between two loads is picked up by the second.
        const engine::SceneBuilder builder(TestSettings(), TestRegistry(), Reader());
        return builder.BuildScene(engine::SceneBuilder::SceneFile(name), scene, nullptr, errors);
    }
    engine::DataFileReader Reader() const {
        // The reader captures this source by pointer, so it must not outlive it. A missing file
        // returns false and leaves the text argument untouched.
        return [this](const std::string& file, std::string& text) {
            auto it = files.find(file);
            if (it == files.end()) return false;
            text = it->second;
            return true;
        };
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& e : errors)
            out.push_back(e.ToString());
        return out;
    }
};

/// A world that loads its scenes from a MemorySource; Load fails the test with the errors when
/// the scene does not load, Get fails it when the object or component is missing.
class MemoryWorldTest : public testing::Test {
protected:
    MemoryWorldTest() { world.SetSceneSource(&source); }

    // Each call stores its text under the same name, Level1, so a second Load in one test replaces
    // the first scene. The returned reference is to the scene current after the load, and one from
    // an earlier call should not be kept.
    engine::Scene& Load(const std::string& text) {
        source.Scene("Level1", text);
        const bool loaded = world.LoadSceneNow("Level1");
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(loaded) << testing::PrintToString(source.ErrorLines());
        return world.GetScene();
    }
    template <typename T>
    T& Get(const std::string& path) {
        engine::GameObject* o = world.GetScene().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }

    engine::World world;
    MemorySource source;
};

}  // namespace scenefile_test
