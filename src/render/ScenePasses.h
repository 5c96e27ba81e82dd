// ScenePasses: the grid, the world and the game-state overlay, drawn each
// frame after the update step.
//
// Until scene drawing lands the passes draw nothing.
#pragma once

struct EngineContext;

void GridPass(EngineContext& ctx);
void WorldPass(EngineContext& ctx);
void GameStatePass(EngineContext& ctx);
