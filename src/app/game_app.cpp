/*
 * Forwards each call to the GameRun it owns; Run strings them into the desktop loop.
 */
#include "app/game_app.h"

#include "app/game_run.h"

namespace app {

GameApp::GameApp(AppOptions options) : m_Run(std::make_unique<GameRun>(std::move(options))) {}

// Defaulted here, where GameRun is complete, as unique_ptr needs to delete it.
GameApp::~GameApp() = default;

int GameApp::Run() {
    if (const std::optional<int> code = Start()) return *code;
    while (Step())
        m_Run->WaitForNextFrame();
    return Finish();
}

std::optional<int> GameApp::Start() {
    return m_Run->Start();
}

bool GameApp::Step() {
    return m_Run->Step();
}

int GameApp::Finish() {
    return m_Run->Finish();
}

}  // namespace app
