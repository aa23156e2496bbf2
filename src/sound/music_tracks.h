#pragma once

#include <vector>

#include "engine/audio/sound.h"

namespace game {

/// The two pieces, composed in code as scores made while they play: a calm one for the menus
/// (80 s round its sections) and a brisk one for the race (two minutes). Each is written in
/// eight-bar sections, some coming back with a second voice or a lighter groove, and the mixer
/// takes a piece up again at its next section, so a long session walks through all of it
/// instead of hearing one stretch over and over; the order loops without a seam.
std::vector<engine::audio::MusicTrack> MakeMusicTracks();

}  // namespace game
