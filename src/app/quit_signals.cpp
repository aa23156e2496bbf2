#include "app/quit_signals.h"

#include <SDL_hints.h>

#include <csignal>
#include <cstdlib>

namespace app {
namespace {

volatile std::sig_atomic_t g_Received = 0;
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnQuitSignal(int signal) {
    if (g_Received != 0) {
        // The loop has not come round to the first one: do what the signal would have done.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        raise(signal);
        return;
    }
    g_Received = signal;
}

}  // namespace

QuitSignals::QuitSignals() {
    g_Received = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a signal in the middle of a file write must not fail the write.
    action.sa_flags = SA_RESTART;
    sigset_t quit;
    sigemptyset(&quit);
    for (const int signal : kQuitSignals) {
        sigaction(signal, &action, nullptr);
        sigaddset(&quit, signal);
    }
    // A launcher may have started the game with these blocked; one sent before the handlers
    // were in waits there, and comes in now.
    sigprocmask(SIG_UNBLOCK, &quit, nullptr);
    // SDL would otherwise turn these into an SDL_QUIT event, which a headless loop never reads.
    // Through the environment, which SDL reads as the hint when it starts: setting the hint
    // itself would load SDL in a run that never uses it (lazy_library.h). A value the user set
    // wins either way, as it would over the hint.
    setenv(SDL_HINT_NO_SIGNAL_HANDLERS, "1", 0);
}

int QuitSignals::Received() {
    return g_Received;
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace app
