#pragma once

#include <vector>

#include "engine/audio/sound.h"

namespace game {

/// The two music loops, composed in code: a calm one for the menus and a brisk one for the
/// race. Each is long enough (eight and sixteen bars) and varied enough (its own melody over
/// every bar, a second half that answers the first) that a player hears it for many levels
/// before it wears; each loops without a seam.
std::vector<engine::audio::MusicTrack> MakeMusicTracks();

}  // namespace game
