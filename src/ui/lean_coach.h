#pragma once

#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace game {

class PlayerController;

/// Tells the player what the lean is doing to the race. While the player's runner leans past
/// the useful range, a hint asks to slide back; when the race is lost, the fail panel's tip names
/// what went wrong, from the lean the runner had for most of the race: too little, too far, or
/// about right but not all the way.
class LeanCoach : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LeanCoach";
    static void Describe(engine::TypeBuilder<LeanCoach>& t);

    /// Shown while the runner leans past m_TooFarAngle during the race.
    engine::Ref<engine::GameObject> m_Hint;
    /// The fail panel's tip, rewritten when the race is lost.
    engine::Ref<engine::Text> m_Tip;
    /// Forward lean, in degrees, below which each hop carries the runner too little ground.
    float m_TooLittleAngle = 25.0f;
    /// Forward lean, in degrees, past which the hops get too flat to clear the track.
    float m_TooFarAngle = 55.0f;
    std::string m_TooLittleTip = "Lean further to hop further!";
    std::string m_TooFarTip = "Too far over! Lean a bit less.";
    std::string m_GoodTip = "Good lean! Keep it to the line.";

    /// The runner's forward lean in degrees: the angle of its up axis from world up toward +z,
    /// in (-180, 180]; past 90 the runner is beyond lying flat.
    static float ForwardLean(const engine::Transform& runner);

    /// Gives the tip's text room for the longest of the tips, so writing it allocates nothing.
    void OnStart() override;
    /// Watches the lean during the race; writes the tip once the race is lost.
    void OnUpdate() override;

    /// Race seconds spent in each band so far.
    float TooLittleSeconds() const { return m_TooLittle; }
    float GoodSeconds() const { return m_Good; }
    float TooFarSeconds() const { return m_TooFar; }

private:
    void ShowHint(bool shown);
    void WriteTip();
    float m_TooLittle = 0.0f;
    float m_Good = 0.0f;
    float m_TooFar = 0.0f;
    bool m_TipWritten = false;
};

}  // namespace game
