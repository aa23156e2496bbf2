#pragma once

namespace app {

/// Turns SIGTERM, SIGINT and SIGHUP (the terminal closed) into a request to quit: the handler
/// only stores the signal's number in a flag, and the loop reads it at the end of each frame, so
/// a signalled run ends through the same path as any other quit (the scene's quit hooks, the
/// save and the log written). A second signal while the first is still being served ends the
/// process at once, for a loop that no longer reaches the end of its frame. Made first thing in
/// main, before the command line is read and before SDL starts (which then keeps its own
/// handlers out), and never taken down, so no moment of a run, its start and its last writes
/// included, is left to the signals' default of ending the process on the spot. A quit signal
/// that came before and was held back (blocked by whoever started the game) is let in as the
/// handlers go in. One per process.
class QuitSignals {
public:
    QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /// The first signal that arrived, or 0.
    static int Received();
    /// "SIGTERM", "SIGINT", "SIGHUP", or "a signal" for any other.
    static const char* Name(int signal);
};

}  // namespace app
