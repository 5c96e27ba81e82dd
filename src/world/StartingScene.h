// StartingScene: the wall, the three moving platforms and the four cubes of
// the playable scene, and the platforms' animation.
#pragma once

struct Diagnostics;
struct WorldState;

// The scene's entities, and the character's model (a failed load is logged).
void BuildStartingScene(WorldState& world, Diagnostics& diagnostics);
// Advances `platformPhase` (a full turn every 4 s) and places the turning,
// sliding and rising platforms; only while Playing.
void AnimatePlatforms(WorldState& world, double dt);
