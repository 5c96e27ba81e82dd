// StartingScene: the wall, the three moving platforms and the four cubes of
// the playable scene, and the platforms' animation.
#pragma once

struct Diagnostics;
struct WorldState;

// The scene's entities, and the character's model (a failed load is logged).
void BuildStartingScene(WorldState& world, Diagnostics& diagnostics);
// The scene's entities alone.
void AddStartingEntities(WorldState& world);
// The world as it stood at start-up, made anew: a fresh physics world (same
// debug drawer) with the first entities and the scene's, platforms at phase
// 0, player and camera in their first state, no spawned cubes. The character's
// model is kept. Bullet's caches start empty too, so the same input replays
// to the same bits.
void RestartWorld(WorldState& world);
// Advances `platformPhase` (a full turn every 4 s) and places the turning,
// sliding and rising platforms; only while Playing.
void AnimatePlatforms(WorldState& world, double dt);
