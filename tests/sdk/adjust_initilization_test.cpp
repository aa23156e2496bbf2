/*
 * Checks that the component which starts the attribution service acts on the first frame, not when
 * it is added. The fixture passes an app token to the game's services through its constructor, and
 * StartIt adds the component and runs one frame. The tests then compare the recorded calls, the
 * service's running state and the log.
 */
#include "sdk/adjust_initilization.h"

#include "engine/log/log.h"
#include "level/game_fixture.h"
#include "sdk/attribution_host.h"

namespace {

using core_test::GameFixture;

GameFixture::ServiceOptions WithToken(std::string token) {
    GameFixture::ServiceOptions o;
    o.appToken = std::move(token);
    return o;
}

class AttributionStart : public GameFixture {
protected:
    explicit AttributionStart(std::string token = kToken) : GameFixture(WithToken(token)) {}
    void StartIt() {
        Make("Attribution start-up").AddComponent<game::AdjustInitilization>();
        EXPECT_TRUE(calls.empty());  // nothing before the first frame
        Frames(1);
    }
};

// The token is fixed when the fixture is constructed, so a different one needs a fixture class of
// its own.
class BadToken : public AttributionStart {
protected:
    BadToken() : AttributionStart("ABC-not-ok") {}
};

TEST_F(AttributionStart, FirstFrameStartsTheServiceWithTheSettingsTokenOnItsOwnObject) {
    StartIt();
    EXPECT_EQ(calls, (services::ServiceCalls{
                         "attribution: start token=abcdef123456 production suppress-log=yes "
                         "log-level=info background=on"}));
    EXPECT_TRUE(services->Attribution().IsRunning());
    const engine::GameObject* host = scene().FindObject("Attribution");
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host->GetComponent<game::AttributionHost>(), nullptr);
    Frames(5);
    EXPECT_EQ(calls.size(), 1u);  // once only
}

TEST_F(BadToken, MalformedTokenLeavesTheServiceOffWithAnError) {
    engine::LogCapture capture;
    StartIt();
    EXPECT_FALSE(services->Attribution().IsRunning());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "app token is malformed"));
}

}  // namespace
