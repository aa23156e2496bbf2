#include "level/register_level_components.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ball/register_ball_components.h"
#include "camera/register_camera_components.h"
#include "engine/scene/component.h"
#include "game/register_game_components.h"
#include "input/register_input_components.h"
#include "level/game_manager.h"
#include "pool/register_pool_components.h"
#include "runners/register_runner_components.h"
#include "sdk/register_sdk_components.h"
#include "ui/register_menu_components.h"

namespace {

namespace fs = std::filesystem;

/// The component types the headers under src/FOLDER declare, by their kTypeName: every one of
/// a class, leaving out structs that are only the type of a field (a StructBuilder describes
/// those).
std::set<std::string> DeclaredIn(const std::string& folder) {
    static const std::regex kTypeName(R"re(kTypeName\s*=\s*"([^"]+)")re");
    std::set<std::string> names;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(HOOP_SOURCE_DIR) / "src" / folder)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (std::sregex_iterator it(text.begin(), text.end(), kTypeName), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (text.find("StructBuilder<" + name + ">") == std::string::npos) names.insert(name);
        }
    }
    return names;
}

std::set<std::string> NamesIn(const engine::ComponentRegistry& registry) {
    std::set<std::string> names;
    for (const auto& [name, type] : registry.All())
        names.insert(name);
    return names;
}

// Each folder registers its own types; a type left out of its folder's list is a scene file
// that no longer builds, so every folder's registration is held to the types its headers declare.
TEST(GameComponentRegistration, EachFolderRegistersExactlyTheComponentsItsHeadersDeclare) {
    using Register = void (*)(engine::ComponentRegistry&);
    const std::map<std::string, Register> folders = {
        {"level", game::RegisterLevelComponents}, {"ui", game::RegisterMenuComponents},
        {"input", game::RegisterInputComponents}, {"runners", game::RegisterRunnerComponents},
        {"ball", game::RegisterBallComponents},   {"camera", game::RegisterCameraComponents},
        {"pool", game::RegisterPoolComponents},   {"sdk", game::RegisterSdkComponents},
    };
    std::set<std::string> declared;
    for (const auto& [folder, add] : folders) {
        engine::ComponentRegistry registry;
        add(registry);
        const std::set<std::string> own = DeclaredIn(folder);
        EXPECT_FALSE(own.empty()) << folder;
        // Exactly its own: a type registered by two folders would be refused by the app's
        // single global registry.
        EXPECT_EQ(NamesIn(registry), own) << folder;
        for (const auto& [name, type] : registry.All())
            EXPECT_TRUE(type->create) << name;
        declared.insert(own.begin(), own.end());
    }
    // A game folder that declares components but is not above would have them checked nowhere.
    for (const auto& entry : fs::directory_iterator(fs::path(HOOP_SOURCE_DIR) / "src")) {
        const std::string folder = entry.path().filename().string();
        if (entry.is_directory() && folder != "engine" && !folders.count(folder)) {
            EXPECT_TRUE(DeclaredIn(folder).empty()) << "src/" << folder << " declares components";
        }
    }
    // The game-wide call is every folder's, so no folder left out of it goes unseen by the app
    // and the fixtures that build the shipped scenes.
    engine::ComponentRegistry all;
    game::RegisterGameComponents(all);
    EXPECT_EQ(NamesIn(all), declared);
}

TEST(GameManagerType, OffersItsDesignerValuesAndDelayedCallsByName) {
    engine::ComponentRegistry registry;
    game::RegisterLevelComponents(registry);
    const engine::ComponentType* manager = registry.Find("GameManager");
    ASSERT_NE(manager, nullptr);
    for (const char* field : {"m_Level", "m_LoadLevel", "m_MaxLevel", "m_RandomStartLevel",
                              "m_Coin", "m_LevelCoin", "m_Haptics", "m_GameState"})
        EXPECT_NE(manager->FindField(field), nullptr) << field;
    // Scheduled by these exact names, misspelling included.
    for (const char* method : {"MainMenuInitilize", "WinSequence", "FailSequence"})
        EXPECT_NE(manager->FindMethod(method), nullptr) << method;
    // The numbers are pinned along with the names: reordering GameState would change what a stored
    // number means.
    const engine::FieldDecl* state = manager->FindField("m_GameState");
    ASSERT_EQ(state->kind, engine::FieldKind::Enum);
    EXPECT_EQ(state->enumValues,
              (std::vector<std::pair<std::string, int>>{
                  {"PreStart", 0}, {"Started", 1}, {"Fail", 2}, {"Win", 3}, {"Endgame", 4}}));
}

TEST(GameManagerType, ACycleOutsideTheLevelsIsASceneError) {
    const engine::ComponentType& type = engine::TypeOf<game::GameManager>();
    // The cycle's first level has to lie between 1 and the last level, both included. With five
    // levels, 1, 2 and 5 pass, while 0 and 6 are refused.
    struct Values {
        int maxLevel, randomStart;
        bool ok;
    };
    for (const Values v : {Values{5, 2, true}, Values{5, 5, true}, Values{5, 1, true},
                           Values{5, 0, false}, Values{5, 6, false}}) {
        // A fresh manager outside any scene is enough, because the validation is called directly
        // on the component.
        game::GameManager m;
        m.m_MaxLevel = v.maxLevel;
        m.m_RandomStartLevel = v.randomStart;
        // An empty result means no complaint, so it has to be empty exactly when the row is marked
        // ok.
        EXPECT_EQ(type.validate(m).empty(), v.ok) << v.maxLevel << " / " << v.randomStart;
    }
}

}  // namespace
