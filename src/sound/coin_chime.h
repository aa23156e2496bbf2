#pragma once

namespace game {

/// The pitch of each coin's ting. Coins picked up close together climb a major scale, so a
/// row of them rings like a run; a pause lets the next one start again at the bottom.
class CoinChime {
public:
    /// A coin within this many seconds of the last one continues the run.
    static constexpr double kRunSeconds = 0.6;
    /// The run tops out this many steps up (an octave and a third) and stays there.
    static constexpr int kTopStep = 9;

    /// The pitch factor (1 for the first coin of a run) of a coin picked up at `now`, scaled
    /// game seconds.
    float Next(double now);
    /// The chime every coin of a run shares, whichever coin object rings it.
    static CoinChime& Shared();

private:
    double m_Last = 0.0;
    int m_Step = -1;
};

}  // namespace game
