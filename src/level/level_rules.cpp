/*
 * Inspects a scene's components and reports mistakes that would break play through scene.error,
 * with the field concerned and the object where there is one. Three rules do the work, each handed
 * the scene context and sharing no state, so none relies on another having run. One compares the
 * manager's level numbers with the scenes that exist, one looks for the parts a numbered level
 * needs and passes its players to a closer check, and one works out where the bonus hoops stand
 * when the ball is thrown. A rule can go on after a finding, so one pass may report several.
 */
#include "level/level_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "ball/end_hoop.h"
#include "ball/end_trigger.h"
#include "ball/thrown_ball_controller.h"
#include "ball/timing_bar_controller.h"
#include "core/level_choice.h"
#include "engine/scene/scene_rule.h"
#include "engine/ui/rect_transform.h"
#include "input/hold_controller.h"
#include "input/rotate_controller.h"
#include "input/slide_controller.h"
#include "level/game_manager.h"
#include "runners/player_controller.h"
#include "ui/menu_script.h"

namespace game {
namespace {

bool IsLevelScene(const std::string& name) {
    constexpr std::string_view kPrefix = "Level";
    // At least one digit must follow the prefix, and nothing but digits: "Level12" passes, "Level"
    // fails the size test and "Level2b" fails on the b. The lambda takes unsigned char because
    // std::isdigit is undefined for the negative values a plain char can hold.
    return name.size() > kPrefix.size() && name.starts_with(kPrefix) &&
           std::all_of(name.begin() + kPrefix.size(), name.end(),
                       [](unsigned char c) { return std::isdigit(c); });
}

/// Every manager chooses the next scene from these two numbers, in the start-up scene as in each
/// level, so a number past the shipped levels is a load that fails mid-campaign.
void CheckCampaign(engine::SceneRuleContext& scene) {
    for (const GameManager* manager : scene.FindAll<GameManager>()) {
        const engine::GameObject* object = &manager->GetGameObject();
        for (std::int32_t n = 1; n <= manager->m_MaxLevel; ++n)
            if (!scene.hasScene(LevelSceneName(n))) {
                scene.error(
                    object, "GameManager.m_MaxLevel",
                    fmt::format("{} names levels 1 to {}, but there is no scene {}",
                                manager->m_MaxLevel, manager->m_MaxLevel, LevelSceneName(n)));
                // The first gap is enough: with m_MaxLevel 30 and scenes up to 10, level 11 is
                // reported and 12 to 30 are not, which would repeat the same mistake twenty times.
                break;
            }
        // Its range (1 to m_MaxLevel) is the manager's own check.
        const std::int32_t start = manager->m_RandomStartLevel;
        // Tested apart from the loop, so a start level that is itself the missing scene gives a
        // second error, under its own field.
        if (!scene.hasScene(LevelSceneName(start)))
            scene.error(object, "GameManager.m_RandomStartLevel",
                        fmt::format("{} names the scene {}, which does not exist", start,
                                    LevelSceneName(start)));
    }
}

std::string_view StateName(PlayerController::State state) {
    for (const auto& [name, value] : engine::EnumNames<PlayerController::State>::Values())
        if (value == state) return name;
    // A value outside the name table still gives the error message something to print.
    return "?";
}

void CheckPlayer(engine::SceneRuleContext& scene, const PlayerController& player) {
    const engine::GameObject* object = &player.GetGameObject();
    if (!object->GetComponent<RotateController>())
        scene.error(object, "RotateController",
                    "the player has no RotateController on its object, so the slide never leans "
                    "it");
    if (player.m_State != PlayerController::State::Running)
        scene.error(object, "PlayerController.m_State",
                    fmt::format("the player starts {}; it must start Running, or the slide never "
                                "leans it",
                                StateName(player.m_State)));
    std::vector<ThrownBallController*> balls;
    object->GetComponentsInChildren(balls, true);
    if (balls.empty()) {
        scene.error(object, "ThrownBallController",
                    "the player carries no thrown ball (a ThrownBallController below it), so the "
                    "final throw never happens");
        return;
    }
    // Counts distinct hoops, not slots: nine slots with one empty and two naming the same hoop
    // leave 7 in the set, too few for a count of nine. A list with more than the required number
    // passes.
    for (const ThrownBallController* ball : balls) {
        std::set<const EndHoop*> hoops;
        for (const auto& hoop : ball->m_EndHoops)
            if (hoop) hoops.insert(hoop.Get());
        if (hoops.size() < ThrownBallController::kHoopCount)
            scene.error(&ball->GetGameObject(), "ThrownBallController.m_EndHoops",
                        fmt::format("{} different bonus hoops of the {} the power chooses from",
                                    hoops.size(), ThrownBallController::kHoopCount));
    }
}

void CheckLevel(engine::SceneRuleContext& scene) {
    // Scenes with other names, such as the start-up scene, pass untouched, since they need no
    // player or touch input.
    if (!IsLevelScene(scene.sceneName)) return;
    if (scene.FindAll<HoldController>().empty())
        scene.error(nullptr, "HoldController",
                    "a level needs a HoldController: without it no tap sets the power bar");
    if (scene.FindAll<SlideController>().empty())
        scene.error(nullptr, "SlideController",
                    "a level needs a SlideController: without it the finger never leans the "
                    "player");
    const auto players = scene.FindAll<PlayerController>();
    if (players.empty())
        scene.error(nullptr, "PlayerController", "a level needs a player (a PlayerController)");
    // With no player the loop does nothing, so the error above stands alone; with several, each is
    // checked in full.
    for (const PlayerController* player : players)
        CheckPlayer(scene, *player);
    const auto menus = scene.FindAll<MenuScript>();
    if (menus.empty())
        scene.error(nullptr, "MenuScript",
                    "a level needs a menu (a MenuScript): its play button starts the race");
    for (const MenuScript* menu : menus) {
        const engine::RectTransform* bar = menu->m_PowerBar.Get();
        // An unset bar and a bar without its timing component are both errors; testing for null
        // first keeps the second test from dereferencing it, and the message below tells the two
        // apart.
        if (!bar || !bar->GetGameObject().GetComponent<TimingBarController>())
            scene.error(&menu->GetGameObject(), "MenuScript.m_PowerBar",
                        bar ? "the power bar has no TimingBarController, so the final throw "
                              "never gets its power"
                            : "a level's menu needs its power bar, an element with a "
                              "TimingBarController");
    }
}

/// How far an aim point may stand beside the throw's plane before the ball visibly misses it.
constexpr float kAimPlaneTolerance = 0.05f;

// Climbs the parent chain from t until it meets the ancestor or runs out of parents. The climb
// starts at t itself, so a transform counts as below itself, and an aim point placed directly on
// the end field is covered too.
bool IsBelow(const engine::Transform& t, const engine::Transform& ancestor) {
    for (const engine::Transform* p = &t; p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

/// The thrown ball flies in the plane x = 0 whatever its aim, so an aim point beside that plane
/// is a hoop the ball passes by. The end field slides in sideways when the race is won: its aim
/// points are judged where they stand once it has arrived.
void CheckThrowLine(engine::SceneRuleContext& scene) {
    const auto finishes = scene.FindAll<EndTrigger>();
    // Not limited to numbered levels: whatever scene holds a thrown ball is checked.
    for (const ThrownBallController* ball : scene.FindAll<ThrownBallController>()) {
        for (std::size_t i = 0; i < ball->m_EndHoops.size(); ++i) {
            const EndHoop* hoop = ball->m_EndHoops[i].Get();
            const engine::Transform* aim = hoop ? hoop->m_HoopPos.Get() : nullptr;
            // An empty slot or a hoop without an aim point has no position to judge; empty slots
            // already lower the count in CheckPlayer.
            if (!aim) continue;
            float x = aim->Position().x;
            for (const EndTrigger* finish : finishes) {
                const engine::GameObject* field = finish->m_EndField.Get();
                const engine::Transform* to = finish->m_EndFieldPos.Get();
                // Moving the field carries everything below it by the same offset. With the field
                // at x 12, its target at x 0 and an aim point at 12.02, the result is 12.02 + (0 -
                // 12) = 0.02, which passes; an aim point at 12.3 ends at 0.3 and is reported.
                // Hoops outside the field keep their present x.
                if (field && to && IsBelow(*aim, field->GetTransform()))
                    x += to->Position().x - field->GetTransform().Position().x;
            }
            if (std::abs(x) > kAimPlaneTolerance)
                scene.error(&ball->GetGameObject(), "ThrownBallController.m_EndHoops",
                            fmt::format("m_EndHoops[{}] ('{}') aims at x {:.2f} once the end "
                                        "field is in place, but the ball flies at x 0: it "
                                        "would pass beside the hoop",
                                        i, hoop->GetGameObject().Name(), x));
        }
    }
}

}  // namespace

void RegisterLevelRules(engine::ComponentRegistry& registry) {
    registry.AddSceneRule("campaign levels exist", CheckCampaign);
    registry.AddSceneRule("level is finishable", CheckLevel);
    registry.AddSceneRule("bonus hoops on the throw's line", CheckThrowLine);
}

}  // namespace game
