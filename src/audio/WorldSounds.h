// WorldSounds: the sounds the world makes, heard after each update: the
// player's footsteps (walking and sprinting, none in the air), jump and
// landing (louder the faster the fall), and the knocks of bodies that hit
// something (the ground, the wall, a platform, each other), their loudness
// and pitch from the speed the knock took and the body's size, a little
// varied by a generator seeded when the world restarts. A body knocks at
// most every kKnockInterval seconds. The same updates give the same sounds:
// a demo plays the sounds it recorded.
#pragma once

#include "audio/AudioState.h"

struct WorldState;

inline constexpr double kKnockInterval = 0.1;

// After an update of `dt` seconds that ran the world.
void ListenToWorld(AudioState& audio, const WorldState& world, double dt);
// The world restarted (a demo records or plays): nothing of the old one is
// remembered, the variation starts over and the sounds are counted afresh.
void RestartHearing(AudioState& audio);
