// World: player and camera motion around the physics step.
//
// Until player and camera motion land these leave the player and the view as
// they are.
#pragma once

struct EngineContext;

void UpdatePlayer(EngineContext& ctx);
void UpdateCamera(EngineContext& ctx, double dt);
