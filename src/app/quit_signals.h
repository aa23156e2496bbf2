#pragma once

namespace app {

/// Turns SIGTERM and SIGINT into a request to quit: the handler only stores the signal's number
/// in a flag, and the loop reads it at the end of each frame, so a signalled run ends through
/// the same path as any other quit (the scene's quit hooks, the log closed). A second signal of
/// either kind while the first is still being served ends the process at once, for a loop that
/// no longer reaches the end of its frame. Installed before SDL starts, which then keeps its own
/// handlers out. One at a time per process.
class QuitSignals {
public:
    QuitSignals();
    /// Puts the handlers that were there before back.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /// The first signal that arrived, or 0.
    static int Received();
    /// "SIGTERM", "SIGINT", or the number for any other.
    static const char* Name(int signal);
};

}  // namespace app
