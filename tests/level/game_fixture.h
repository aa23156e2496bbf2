#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ball/end_trigger.h"
#include "ball/thrown_ball_controller.h"
#include "camera/follow_player.h"
#include "core/save_store.h"
#include "engine/platform/temp_dir.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level/level_manager.h"
#include "level/main_scene.h"
#include "pool/pool_script.h"
#include "runners/opponent_movement.h"
#include "runners/player_controller.h"
#include "sdk/ads_manager.h"
#include "sdk/facebook_events.h"
#include "sdk/game_analytics_events.h"
#include "sdk/sdk_event_manager.h"
#include "services/ads_log.h"
#include "services/local_ad_mediation.h"
#include "services/services.h"
#include "support/recording_haptics.h"
#include "support/recording_services.h"
#include "support/scene_fixture.h"
#include "support/world_services.h"
#include "ui/menu_script.h"
#include "ui/progression_bar.h"

namespace core_test {

namespace platform = engine::platform;

/// A world with recording services, a temporary data folder, and code-built scenes: "Startup"
/// (a manager, the start-up component and the analytics object) and "Level1" .. "Level5" (a
/// whole level's worth of the components the manager drives, with a menu on a canvas).
class GameFixture : public testing_support::SceneFixture {
public:
    static constexpr const char* kToken = "abcdef123456";

    /// What a test may change about the services before they are made.
    struct ServiceOptions {
        services::LocalAdOptions ads = EveryInterstitialAtOnce();
        std::string appToken = kToken;
        /// The system calls the services' writer makes; null: the plain ones.
        engine::platform::FileOps* fileOps = nullptr;
    };
    /// Ads ready at launch, shown and closed at once, no frequency cap.
    static services::LocalAdOptions EveryInterstitialAtOnce() {
        services::LocalAdOptions o;
        o.presentation = services::AdPresentation::Headless;
        o.initializationSeconds = 0.0;
        o.firstLevelWithInterstitial = 1;
        o.minSecondsBetweenInterstitials = 0.0;
        return o;
    }

protected:
    GameFixture() : GameFixture(ServiceOptions{}) {}
    explicit GameFixture(ServiceOptions options) : services(world, Parts(options)) {
        game::GameManager::Instance.Reset();
        feltHaptics = static_cast<platform::RecordingHaptics*>(&services->GetHaptics());
        recordingAppEvents = static_cast<services::RecordingAppEvents*>(&services->AppEvents());
        localAds = services->LocalAds();
        adLines = &services->GetAdsLog();

        for (int n = 1; n <= 5; ++n)
            world.RegisterScene("Level" + std::to_string(n),
                                [this](engine::Scene& s) { BuildLevel(s); });
        world.RegisterScene("Startup", [this](engine::Scene& s) { BuildStartup(s); });
    }

    // --- the save file -------------------------------------------------------------------
    // Through the run's store, as the game reads and writes it: a save the game makes is
    // waited for, and one written here is known to the store as what the disk holds.
    void WriteSave(int level, int coin, bool haptics) {
        ASSERT_TRUE(game::SaveStore::ForRun(world)->Save({level, coin, haptics}).ok);
        services->Writer().Flush();
    }
    std::optional<game::PlayerData> ReadSave() {
        game::SaveStore* run = game::SaveStore::ForRun(world);
        game::SaveLoad loaded = run ? run->Load() : game::SaveStore(temp.Path()).Load();
        if (!loaded.Loaded()) return std::nullopt;
        return loaded.data;
    }

    // --- scenes ----------------------------------------------------------------------------
    /// Runs on each new level scene's manager right after it is added (designer values).
    std::function<void(game::GameManager&)> configureManager;
    /// Runs on the start-up scene's MainScene right after it is added.
    std::function<void(game::MainScene&)> configureMainScene;

    void Load(const std::string& name) { ASSERT_TRUE(world.LoadSceneNow(name)); }

    game::GameManager& Manager() {
        game::GameManager* m = game::GameManager::Running();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    template <typename T>
    T& Find() {
        T* found = scene().FindFirst<T>();
        EXPECT_NE(found, nullptr) << T::kTypeName;
        return *found;
    }
    game::MenuScript& Menu() { return Find<game::MenuScript>(); }

    /// Frames of kFrame until `done` holds, at most `limit`; -1 when it never did.
    int FramesUntil(const std::function<bool()>& done, int limit = 500) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }
    bool MenuShown() {
        return Menu().m_PlayButton->GetGameObject().ActiveSelf() &&
               !Menu().m_LevelText->GetText().empty();
    }
    /// Loads `level`, runs the first frame and waits out the start menu.
    void ReachStartMenu(const std::string& level = "Level1") {
        Load(level);
        ASSERT_GT(FramesUntil([this] { return MenuShown(); }), 0);
    }

    /// The calls to the analytics and attribution services, without their set-up lines.
    std::vector<std::string> AnalyticsCalls() const {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.find("initializ") == std::string::npos && c.find("activate") == std::string::npos)
                out.push_back(c);
        return out;
    }
    std::vector<std::string> AdLines() const {
        return {adLines->Lines().begin(), adLines->Lines().end()};
    }

    static void RaisePlayerWin() { game::EndTrigger::OnPlayerWin.Raise({0, 0, 100}, 1.0f); }
    static void RaisePlayerLose() { game::EndTrigger::OnPlayerLose.Raise({0, 0, 100}, 1.0f); }
    static void RaiseEndDunk(float coins) { game::ThrownBallController::OnEndDunk.Raise(coins); }

    services::ServiceCalls calls;
    platform_test::TempDir temp;
    platform::RecordingHaptics* feltHaptics = nullptr;
    services::RecordingAppEvents* recordingAppEvents = nullptr;
    services::LocalAdMediation* localAds = nullptr;
    services::AdsLog* adLines = nullptr;
    /// In the fixture's world; a test takes them out with
    /// `world.SetService<services::Services>(nullptr)`.
    testing_support::WorldServices services;

private:
    services::Services::Parts Parts(const ServiceOptions& options) {
        services::Services::Parts parts = testing_support::RecordingParts(calls, options.ads);
        parts.settings.attributionAppToken = options.appToken;
        parts.dataFolder = temp.Path();
        parts.fileOps = options.fileOps;
        return parts;
    }

    static engine::RectTransform& Element(engine::Scene& s, const char* name,
                                          engine::GameObject& parent, bool active = true) {
        engine::GameObject& o = s.CreateObject(name, &parent.GetTransform());
        o.SetActive(active);
        return *o.AddComponent<engine::RectTransform>();
    }
    static engine::Text& Label(engine::Scene& s, const char* name, engine::GameObject& parent) {
        engine::RectTransform& r = Element(s, name, parent);
        return *r.GetGameObject().AddComponent<engine::Text>();
    }
    static void AddAnalyticsObject(engine::Scene& s) {
        engine::GameObject& sdk = s.CreateObject("SDK");
        sdk.AddComponent<game::SDKEventManager>();
        sdk.AddComponent<game::AdsManager>();
        sdk.AddComponent<game::FacebookEvents>();
        sdk.AddComponent<game::GameAnalyticsEvents>();
    }

    // The manager comes first, so its look-ups must find objects made after it.
    void BuildLevel(engine::Scene& s) {
        auto* manager = s.CreateObject("GameManager").AddComponent<game::GameManager>();
        if (configureManager) configureManager(*manager);
        s.CreateObject("Pool").AddComponent<game::PoolScript>();
        s.CreateObject("Player").AddComponent<game::PlayerController>();
        s.CreateObject("Opponent").AddComponent<game::OpponentMovement>();
        s.CreateObject("CameraRig").AddComponent<game::FollowPlayer>();
        s.CreateObject("Level").AddComponent<game::LevelManager>();

        engine::GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>();
        auto* menu = canvas.AddComponent<game::MenuScript>();
        menu->m_Vibrate = {"vibrate-on"};
        menu->m_VibrateNot = {"vibrate-off"};
        menu->m_LevelText = &Label(s, "LevelText", canvas);
        menu->m_PlayButton = &Element(s, "Play", canvas, false);
        engine::RectTransform& coinFrame = Element(s, "CoinFrame", canvas, false);
        menu->m_CoinText = &Label(s, "CoinText", coinFrame.GetGameObject());
        menu->m_NextGameButton = &Element(s, "Next", canvas, false);
        menu->m_RestartButton = &Element(s, "Restart", canvas, false);
        menu->m_Background = &Element(s, "Background", canvas, false);
        engine::RectTransform& bar = Element(s, "ProgressBar", canvas, false);
        bar.GetGameObject().AddComponent<game::ProgressionBar>();
        menu->m_ProgressionBar = &bar;
        engine::RectTransform& vibrate = Element(s, "Vibrate", canvas, false);
        auto* icon = vibrate.GetGameObject().AddComponent<engine::Image>();
        icon->m_Sprite = menu->m_Vibrate;
        menu->m_VibrateImage = icon;
        menu->m_VibrateButton = &vibrate;
        // The sound and music switches, each an element with the image of its icon.
        auto addSwitch = [&](const char* name, const engine::Sprite& shownIcon,
                             engine::Ref<engine::Image>& image,
                             engine::Ref<engine::RectTransform>& button) {
            engine::RectTransform& element = Element(s, name, canvas, false);
            auto* shown = element.GetGameObject().AddComponent<engine::Image>();
            shown->m_Sprite = shownIcon;
            image = shown;
            button = &element;
        };
        menu->m_Sound = {"sound-on"};
        menu->m_SoundNot = {"sound-off"};
        addSwitch("Sound", menu->m_Sound, menu->m_SoundImage, menu->m_SoundButton);
        menu->m_Music = {"music-on"};
        menu->m_MusicNot = {"music-off"};
        addSwitch("Music", menu->m_Music, menu->m_MusicImage, menu->m_MusicButton);
        menu->m_PowerBar = &Element(s, "PowerBar", canvas, false);
        menu->m_EarnedCoin = &Label(s, "EarnedCoin", canvas);
        AddAnalyticsObject(s);
    }

    void BuildStartup(engine::Scene& s) {
        s.CreateObject("GameManager").AddComponent<game::GameManager>();
        auto* main = s.CreateObject("MainScene").AddComponent<game::MainScene>();
        if (configureMainScene) configureMainScene(*main);
        // An analytics object too, so that "no interstitial here" is the manager's doing.
        AddAnalyticsObject(s);
    }
};

}  // namespace core_test
