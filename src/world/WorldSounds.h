// WorldSounds: the sounds the world makes, found after each update: the
// player's footsteps (walking and sprinting, none in the air), jump and
// landing (louder the faster the fall), and the knocks of bodies that hit
// something (the ground, the wall, a platform, each other), their loudness
// and pitch from the speed the knock took and the body's size, a little
// varied by a generator seeded when the world is made. A body knocks at
// most every kKnockInterval seconds. The same updates give the same sounds:
// a demo plays the sounds it recorded.
#pragma once

struct WorldState;

inline constexpr double kKnockInterval = 0.1;

// After an update of `dt` seconds that ran the world: its sounds join
// `world.hearing.events`.
void HearUpdate(WorldState& world, double dt);
// Where every moving platform stands now, into `world.hearing.hums`.
void ReportHums(WorldState& world);
