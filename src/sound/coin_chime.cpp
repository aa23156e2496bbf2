#include "sound/coin_chime.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

/// Semitones of the major scale's steps from its root, over an octave and a third.
constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16};

}  // namespace

float CoinChime::Next(double now) {
    // A clock that went back (a new world in the same process) starts a new run as well.
    const bool continues = m_Step >= 0 && now >= m_Last && now - m_Last <= kRunSeconds;
    m_Step = continues ? std::min(m_Step + 1, kTopStep) : 0;
    m_Last = now;
    return std::exp2(static_cast<float>(kScale[m_Step]) / 12.0f);
}

CoinChime& CoinChime::Shared() {
    static CoinChime chime;
    return chime;
}

}  // namespace game
