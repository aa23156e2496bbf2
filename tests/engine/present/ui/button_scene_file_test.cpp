// Buttons wired in scene files: the calls resolve to the components named, and a wiring that
// could never work is refused before the scene runs.

#include <gmock/gmock.h>

#include <map>

#include "engine/present/ui/register_ui_components.h"
#include "engine/scenefile/engine_components.h"
#include "engine/scenefile/scene_builder.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Also registers PressLog, so the scene text can name this test component like any of the
// engine's. Built once and shared by every source.
const engine::ComponentRegistry& Registry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::RegisterEngineComponents(r);
        engine::RegisterUiComponents(r);
        r.Add<PressLog>();
        return r;
    }();
    return registry;
}

/// One scene file held in memory as "scenes/Menu.scene.json".
class OneSceneSource : public engine::SceneSource {
public:
    // Set this before loading; it is read anew on each build.
    std::string text;
    std::vector<engine::SceneError> errors;

    bool HasScene(std::string_view name) const override { return name == "Menu"; }
    // The scene name is ignored because HasScene accepts only "Menu".
    bool BuildScene(std::string_view, engine::Scene& scene) override {
        // Keeps errors of an earlier load from showing up as errors of this one.
        errors.clear();
        const engine::SceneBuilder builder(m_Settings, Registry(),
                                           [this](const std::string& file, std::string& out) {
                                               // Returning false tells the builder that the file
                                               // does not exist, so the scene cannot pull in
                                               // anything beyond its own text.
                                               if (file != engine::SceneBuilder::SceneFile("Menu"))
                                                   return false;
                                               out = text;
                                               return true;
                                           });
        return builder.BuildScene(engine::SceneBuilder::SceneFile("Menu"), scene, nullptr, errors);
    }

private:
    engine::ProjectSettings m_Settings;
};

/// A canvas with a play button whose click is wired as `onClick`, and a "Menu" object with a
/// PressLog.
std::string MenuScene(const std::string& onClick) {
    // `onClick` is pasted as it is between the brackets of m_OnClick, so it may hold several JSON
    // objects separated by commas. The button is 400 x 200 and sits in the middle of the canvas,
    // which is why the tests tap (540, 960).
    return R"({"objects": [
        {"name": "Menu", "components": {"PressLog": {}}},
        {"name": "Canvas", "components": {"RectTransform": {}, "Canvas": {}}, "children": [
            {"name": "Play", "components": {
                "RectTransform": {"m_SizeDelta": [400, 200]},
                "Image": {},
                "Button": {"m_OnClick": [)" +
           onClick + R"(]}}}
        ]}
    ]})";
}

// The world is given the source before any test body runs, so a test only fills in source.text and
// loads "Menu".
class ButtonSceneFile : public UiFixture {
protected:
    ButtonSceneFile() { world.SetSceneSource(&source); }
    OneSceneSource source;
};

// Wires two calls, one naming object and component, the other a bare path. Both must reach the
// same PressLog, in the order they are listed.
TEST_F(ButtonSceneFile, AWiredClickCallsTheNamedComponent) {
    source.text = MenuScene(R"({"m_Target": {"object": "Menu", "component": "PressLog"},
                                "m_Method": "Click"},
                               {"m_Target": "Menu", "m_Method": "Down"})");
    ASSERT_TRUE(world.LoadSceneNow("Menu")) << testing::PrintToString(source.errors.size());
    auto* menu = scene().FindObject("Menu")->GetComponent<PressLog>();
    // The file creates the PressLog with no fields, so its log and label have to be connected
    // after loading and before the tap.
    menu->log = &log;
    menu->label = "Menu";
    Frames(1);
    Tap({540.0f, 960.0f});
    // A bare object path names the object's first component that has operations.
    EXPECT_THAT(log, ElementsAre("Menu:Click", "Menu:Down"));
}

// The argument is written as a path in the file and arrives as the element itself: the last part
// of the log entry, "Play", is the name of the object it belongs to.
TEST_F(ButtonSceneFile, AWiredCallPassesTheElementItNames) {
    source.text = MenuScene(R"({"m_Target": "Menu", "m_Method": "Pressed",
                                "m_Argument": {"object": "Canvas/Play", "component": "RectTransform"}})");
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    auto* menu = scene().FindObject("Menu")->GetComponent<PressLog>();
    menu->log = &log;
    menu->label = "Menu";
    Frames(1);
    Tap({540.0f, 960.0f});
    EXPECT_THAT(log, ElementsAre("Menu:Pressed:Play"));
}

struct WiringCase {
    const char* name;
    // The text of the call, pasted into MenuScene.
    std::string onClick;
    // Only a part of the expected message, matched as a substring, so the wording around it may
    // change.
    std::string error;
};

void PrintTo(const WiringCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenWiring : public ButtonSceneFile, public testing::WithParamInterface<WiringCase> {};

// Loading must fail as a whole, so a player never meets a button that does nothing. One error has
// to describe the fault, and each one has to name the file and the button, so it can be found from
// the message alone.
TEST_P(BrokenWiring, IsASceneErrorNamingTheButtonAndTheCall) {
    source.text = MenuScene(GetParam().onClick);
    engine::LogCapture capture;
    EXPECT_FALSE(world.LoadSceneNow("Menu"));
    std::vector<std::string> lines;
    for (const engine::SceneError& e : source.errors)
        lines.push_back(e.ToString());
    // Each accepts an empty list, so the checks on file and button mean something only once there
    // is at least one error.
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines, testing::Contains(HasSubstr(GetParam().error)));
    EXPECT_THAT(lines, testing::Each(HasSubstr("scenes/Menu.scene.json")));
    EXPECT_THAT(lines, testing::Each(HasSubstr("Canvas/Play")));
}

// The index in messages such as "m_OnClick[0]" is the position of the call in the button's list;
// each case wires just one, hence 0. Wrong and missing arguments share one message, because both
// leave the method without the RectTransform it needs.
INSTANTIATE_TEST_SUITE_P(
    Buttons, BrokenWiring,
    testing::Values(
        WiringCase{"MisspelledMethod",
                   R"({"m_Target": {"object": "Menu", "component": "PressLog"},
                       "m_Method": "Clik"})",
                   "m_OnClick[0].m_Method: PressLog has no method \"Clik\""},
        WiringCase{"NoMethod", R"({"m_Target": "Menu"})", "m_OnClick[0].m_Method is empty"},
        WiringCase{"NoTarget", R"({"m_Method": "Click"})",
                   "m_OnClick[0].m_Target: a required reference is empty"},
        WiringCase{"UnknownField", R"({"m_Target": "Menu", "m_Method": "Click", "m_Arg": 1})",
                   "unknown field of ButtonCall"},
        WiringCase{"ArgumentMissing", R"({"m_Target": "Menu", "m_Method": "Pressed"})",
                   "m_OnClick[0].m_Argument: PressLog.Pressed needs a RectTransform argument"},
        WiringCase{"ArgumentOfTheWrongType",
                   R"({"m_Target": "Menu", "m_Method": "Pressed",
                       "m_Argument": {"object": "Canvas/Play", "component": "Image"}})",
                   "m_OnClick[0].m_Argument: PressLog.Pressed needs a RectTransform argument"},
        WiringCase{"TargetObjectMissing", R"({"m_Target": "Menu/Nope", "m_Method": "Click"})",
                   "no object at \"Menu/Nope\""}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace ui_test
