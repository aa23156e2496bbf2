#pragma once

#include <vector>

#include "engine/audio/sound.h"

namespace game {

/// The game's effects, made in code, one for each of sounds::kEffectNames: a rubbery bounce (in
/// several takes), a coin ting, the dunk's swish, a track hoop's burst, the bonus hoop's bigger
/// one, a button click, the power bar's tick and the tap that stops it, the throw's whoosh, the
/// win and lose jingles, the confetti pop, a lift for passing the opponent and a fall for being
/// passed, the opponent's win and an over-lean's stumble. Each is short, peaks at its volume
/// and starts with a sharp edge, so it reads at once over the music.
std::vector<engine::audio::Sound> MakeEffectSounds();

}  // namespace game
