// Presses on scene objects: the main camera's ray through the press finds the collider, and that
// object's handlers hear down, drag and up.

#include <gmock/gmock.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/present/camera.h"
#include "engine/present/ui/collider_press_system.h"
#include "engine/present/ui/pointer_handler.h"
#include "ui_fixture.h"

namespace ui_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Being a component, it can be disabled apart from its object. Every recorder a test makes writes
// to the fixture's one log, so the order of events across objects can be checked.
class PressRecorder : public engine::Component, public engine::PointerHandler {
public:
    static constexpr std::string_view kTypeName = "PressRecorder";
    std::vector<std::string>* log = nullptr;
    std::string label;
    void OnPointerDown() override { Note("Down"); }
    void OnPointerDrag() override { Note("Drag"); }
    void OnPointerUp() override { Note("Up"); }

private:
    // The log pointer starts null and is not checked, so it must be set before the first event
    // arrives.
    void Note(const char* what) { log->push_back(label + ":" + what); }
};

constexpr glm::vec2 kMiddle{540.0f, 960.0f};
constexpr glm::vec2 kBeside{100.0f, 100.0f};

class ColliderPress : public UiFixture {
protected:
    // The tag matters: presses go through the main camera, and the last test removes this object
    // to show that.
    ColliderPress() {
        engine::GameObject& eye = Make("Eye");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});  // looking down +z at the origin
        Add<engine::Camera>(eye);
    }

    /// A 2-unit box at `z` on the camera's axis with a recording handler.
    PressRecorder& MakeBox(std::string name, float z = 0.0f) {
        engine::GameObject& box = Make(name);
        box.GetTransform().SetPosition({0.0f, 0.0f, z});
        // At z = 0 the box spans -1 to 1, which puts its front face 9 units from the camera.
        Add<engine::BoxCollider>(box).m_Size = glm::vec3(2.0f);
        auto& recorder = Add<PressRecorder>(box);
        recorder.log = &log;
        // Moved only after Make has used the name.
        recorder.label = std::move(name);
        return recorder;
    }

    engine::PhysicsSystem physics{world};
    engine::ColliderPressSystem presses{world};
};

TEST_F(ColliderPress, DownThenDragWhileHeldThenUpWhereverItEnds) {
    MakeBox("Box");
    Frames(1);
    Press(kMiddle);
    MoveTo(kMiddle + glm::vec2(30.0f, 0.0f));
    MoveTo(kBeside);  // off the box: still its press
    Release(kBeside);
    // A further frame after the release shows that nothing is sent twice.
    Frames(1);
    EXPECT_THAT(log, ElementsAre("Box:Down", "Box:Drag", "Box:Drag", "Box:Up"));
    EXPECT_EQ(presses.PressedObject(), nullptr);
}

TEST_F(ColliderPress, APressBesideEveryColliderPressesNothing) {
    MakeBox("Box");
    Frames(1);
    Press(kBeside);
    // Passing over the box with the pointer held must not start a press that began on nothing.
    MoveTo(kMiddle);
    Release(kMiddle);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(ColliderPress, TheNearestColliderAlongTheRayIsPressed) {
    // The farther box is made first. The front faces are 14 and 9 units away, so distance has to
    // decide.
    MakeBox("Far", 5.0f);
    MakeBox("Near", 0.0f);
    Frames(1);
    Tap(kMiddle);
    EXPECT_THAT(log, ElementsAre("Near:Down", "Near:Up"));
}

TEST_F(ColliderPress, AButtonInFrontTakesThePressInstead) {
    MakeBox("Box");
    // Button and box share one log, so any event that leaked through to the box would break the
    // exact match.
    MakeButton(MakeCanvas(scene(), "Canvas").GetGameObject(), "Play", At({0.0f, 0.0f}),
               MakeTarget("Play"));
    Frames(1);
    Tap(kMiddle);
    EXPECT_THAT(log, ElementsAre("Play:Down", "Play:Up", "Play:Click"));
}

TEST_F(ColliderPress, OnlyLiveHandlersOfTheObjectHear) {
    PressRecorder& first = MakeBox("Box");
    auto& second = Add<PressRecorder>(first.GetGameObject());
    second.log = &log;
    second.label = "Second";
    // The object and its collider stay active, so the ray still hits the box; only this handler
    // goes silent.
    first.SetEnabled(false);
    Frames(1);
    Tap(kMiddle);
    EXPECT_THAT(log, ElementsAre("Second:Down", "Second:Up"));
}

TEST_F(ColliderPress, AnObjectDestroyedWhileHeldHearsNoMore) {
    PressRecorder& box = MakeBox("Box");
    Frames(1);
    Press(kMiddle);
    // Destruction waits for the end of the frame, so the object hears that frame's drag.
    scene().Destroy(box.GetGameObject());
    // The pointer has not moved, yet a drag is logged: a held press reports one each frame.
    Frames(1);
    MoveTo(kBeside);
    Release(kBeside);
    EXPECT_THAT(log, ElementsAre("Box:Down", "Box:Drag"));
}

TEST_F(ColliderPress, NoMainCameraMeansNoPresses) {
    MakeBox("Box");
    // The frame that follows carries out the destruction before the tap.
    scene().Destroy(*scene().FindObject("Eye"));
    Frames(1);
    Tap(kMiddle);
    EXPECT_THAT(log, IsEmpty());
}

}  // namespace
}  // namespace ui_test
