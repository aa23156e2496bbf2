/*
 * Checks the haptics rules twice, on a recorder that keeps pulses in memory and on
 * ControllerHaptics driving a virtual SDL joystick. A pulse is felt while the switch is on and the
 * pause is off; switching off or pausing stops the motors, and pulses missed meanwhile are
 * dropped. For the controller tests the fixture attaches the joystick first, the test then creates
 * ControllerHaptics, and RecordRumble notes in m_Rumble what reaches the device. Expected
 * strengths come from RumbleFor, so the tests hold no strengths of their own.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/platform/controller_haptics.h"
#include "support/recording_haptics.h"

namespace {

using engine::platform::ControllerHaptics;
using engine::platform::HapticKind;
using engine::platform::RecordingHaptics;
using Felt = RecordingHaptics::Felt;

TEST(Haptics, KeepsPulsesInOrderWithTheirRumbleRequest) {
    RecordingHaptics haptics;
    haptics.Pulse(HapticKind::RigidImpact);
    haptics.Pulse(HapticKind::HeavyImpact);
    haptics.Pulse(HapticKind::Success, true);
    haptics.Pulse(HapticKind::Warning);
    haptics.Pulse(HapticKind::Failure);
    haptics.Pulse(HapticKind::RigidImpact);

    EXPECT_EQ(haptics.Pulses(), (std::vector<Felt>{{HapticKind::RigidImpact, false},
                                                   {HapticKind::HeavyImpact, false},
                                                   {HapticKind::Success, true},
                                                   {HapticKind::Warning, false},
                                                   {HapticKind::Failure, false},
                                                   {HapticKind::RigidImpact, false}}));
}

TEST(Haptics, TheSwitchSilencesEveryKindAndStopsTheRumbleOnce) {
    RecordingHaptics haptics;
    haptics.SetEnabled(false);
    for (HapticKind kind : {HapticKind::RigidImpact, HapticKind::HeavyImpact, HapticKind::Success,
                            HapticKind::Warning, HapticKind::Failure}) {
        haptics.Pulse(kind, true);
    }
    // A second off changes nothing, so Stops stays at 1: the stop goes with the change from on to
    // off, not with the call.
    haptics.SetEnabled(false);

    EXPECT_TRUE(haptics.Pulses().empty());
    EXPECT_EQ(haptics.Stops(), 1);
    EXPECT_FALSE(haptics.IsEnabled());
}

// The vibration toggle: off gives its warning before silencing, on gives its success after;
// nothing given in between is felt, and nothing is replayed.
TEST(Haptics, ToggleOffThenOnFeelsOnlyTheToggleMessages) {
    RecordingHaptics haptics;
    haptics.Pulse(HapticKind::Warning, true);
    haptics.SetEnabled(false);
    haptics.Pulse(HapticKind::RigidImpact);
    haptics.Pulse(HapticKind::HeavyImpact);
    haptics.SetEnabled(true);
    haptics.Pulse(HapticKind::Success, true);

    EXPECT_EQ(haptics.Pulses(),
              (std::vector<Felt>{{HapticKind::Warning, true}, {HapticKind::Success, true}}));
}

TEST(Haptics, PauseSilencesAndStopsWithoutTouchingTheSwitch) {
    RecordingHaptics haptics;
    haptics.SetPaused(true);
    haptics.Pulse(HapticKind::HeavyImpact);
    // The stop comes from SetPaused, with no pulse before it; IsEnabled stays true because switch
    // and pause are separate states.
    EXPECT_EQ(haptics.Stops(), 1);
    EXPECT_TRUE(haptics.IsEnabled());
    haptics.SetPaused(false);
    haptics.Pulse(HapticKind::Failure);

    // Off and paused: coming back from the pause does not bring the pulses back.
    haptics.SetEnabled(false);
    haptics.SetPaused(true);
    haptics.SetPaused(false);
    haptics.Pulse(HapticKind::Success);

    EXPECT_EQ(haptics.Pulses(), (std::vector<Felt>{{HapticKind::Failure, false}}));
}

// A virtual SDL joystick with a rumble hook stands in for a real controller, so the rumble that
// reaches the device is what the test checks.
struct RumbleLog {
    // Low and high motor strengths in call order; a pair of zeros is a stop.
    std::vector<std::pair<Uint16, Uint16>> calls;
};

// SDL calls this for the virtual pad with desc.userdata, which SetUp points at the fixture's
// RumbleLog; returning 0 tells SDL the rumble worked.
int RecordRumble(void* userdata, Uint16 low, Uint16 high) {
    static_cast<RumbleLog*>(userdata)->calls.emplace_back(low, high);
    return 0;
}

class ControllerHapticsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.name = "test pad";
        // SDL keeps this raw pointer, so m_Rumble has to live until the joystick is detached.
        desc.userdata = &m_Rumble;
        desc.Rumble = &RecordRumble;
        m_DeviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(m_DeviceIndex, 0) << SDL_GetError();
    }
    // Runs even when an ASSERT in SetUp failed, so the index may still be -1 and then there is
    // nothing to detach.
    void TearDown() override {
        if (m_DeviceIndex >= 0) SDL_JoystickDetachVirtual(m_DeviceIndex);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    RumbleLog m_Rumble;
    // -1 means not attached: before SetUp gets that far, or after a test has detached the pad
    // itself.
    int m_DeviceIndex = -1;
};

TEST_F(ControllerHapticsTest, RumblesTheControllerWithEachKindsShape) {
    ControllerHaptics haptics;
    ASSERT_TRUE(haptics.HasDevice());
    const std::vector<HapticKind> kinds = {HapticKind::RigidImpact, HapticKind::HeavyImpact,
                                           HapticKind::Success, HapticKind::Warning,
                                           HapticKind::Failure};
    for (HapticKind kind : kinds)
        haptics.Pulse(kind);

    // The loop below indexes calls by kind, so a wrong count has to end the test here.
    ASSERT_EQ(m_Rumble.calls.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto shape = engine::platform::RumbleFor(kinds[i]);
        EXPECT_EQ(m_Rumble.calls[i], std::make_pair(shape.lowFrequency, shape.highFrequency))
            << engine::platform::ToString(kinds[i]);
        // The hook is not given a duration, so the length is checked on the shape itself.
        EXPECT_GT(shape.milliseconds, 0u);
    }
    // An impact must feel lighter than a heavy impact, or the two kinds say the same thing.
    EXPECT_LT(engine::platform::RumbleFor(HapticKind::RigidImpact).lowFrequency,
              engine::platform::RumbleFor(HapticKind::HeavyImpact).lowFrequency);
}

TEST_F(ControllerHapticsTest, SwitchingOffOrPausingStopsTheMotors) {
    ControllerHaptics haptics;
    haptics.Pulse(HapticKind::Failure);
    haptics.SetEnabled(false);
    haptics.Pulse(HapticKind::Failure);
    haptics.SetEnabled(true);
    haptics.Pulse(HapticKind::HeavyImpact);
    haptics.SetPaused(true);

    const auto failure = engine::platform::RumbleFor(HapticKind::Failure);
    const auto heavy = engine::platform::RumbleFor(HapticKind::HeavyImpact);
    using Call = std::pair<Uint16, Uint16>;
    // The first Failure rumbles, switching off sends zeros, the second Failure is dropped,
    // switching on sends nothing, HeavyImpact rumbles and the pause sends zeros: four calls in
    // all.
    EXPECT_EQ(m_Rumble.calls, (std::vector<Call>{{failure.lowFrequency, failure.highFrequency},
                                                 {0, 0},
                                                 {heavy.lowFrequency, heavy.highFrequency},
                                                 {0, 0}}));
}

TEST_F(ControllerHapticsTest, LogsEachFeltPulseAtDebugLevel) {
    engine::LogCapture capture;
    ControllerHaptics haptics;
    haptics.Pulse(HapticKind::HeavyImpact);
    haptics.Pulse(HapticKind::Warning, true);
    haptics.SetEnabled(false);
    haptics.Pulse(HapticKind::Failure);

    EXPECT_TRUE(capture.Contains(engine::LogLevel::Debug, "haptic pulse: heavy impact"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Debug, "haptic pulse: warning (controller)"));
    EXPECT_FALSE(capture.Contains("haptic pulse: failure"));
}

TEST_F(ControllerHapticsTest, ALostControllerIsLetGoAndPulsesGoOn) {
    ControllerHaptics haptics;
    ASSERT_TRUE(haptics.HasDevice());
    ASSERT_EQ(SDL_JoystickDetachVirtual(m_DeviceIndex), 0);
    // The pad is already gone, so TearDown must not detach this index a second time.
    m_DeviceIndex = -1;

    // HasDevice is checked after this pulse, so the test leaves open whether the loss is noticed
    // at the detach or at the next rumble.
    haptics.Pulse(HapticKind::RigidImpact);

    EXPECT_FALSE(haptics.HasDevice());
    EXPECT_TRUE(m_Rumble.calls.empty());
}

TEST(ControllerHaptics, WithoutAControllerPulsesOnlyReachTheLog) {
    engine::LogCapture capture;
    ControllerHaptics haptics;
    // Outside the fixture SDL may find a pad plugged into the machine, and then the case of no
    // device cannot be tested.
    if (haptics.HasDevice()) GTEST_SKIP() << "a real controller is connected";
    haptics.Pulse(HapticKind::Success);
    haptics.SetEnabled(false);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Debug, "haptic pulse: success"));
}

}  // namespace
