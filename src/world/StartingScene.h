// StartingScene: the wall, the three moving platforms and the four cubes of
// the playable scene, and the platforms' animation.
#pragma once

struct EngineContext;
struct WorldState;

void BuildStartingScene(EngineContext& ctx);
// Advances `platformPhase` (a full turn every 4 s) and places the turning,
// sliding and rising platforms; only while Playing.
void AnimatePlatforms(WorldState& world, double dt);
