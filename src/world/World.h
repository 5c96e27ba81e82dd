// World: the physics world's start-up, the starting scene, the per-frame
// simulation and the scene reset.
//
// Until the physics world lands these steps succeed and leave the entity list
// empty.
#pragma once

#include "diagnostics/StatusCodes.h"

struct EngineContext;

HRESULT InitPhysics(EngineContext& ctx);
void BuildStartingScene(EngineContext& ctx);

void AnimatePlatforms(EngineContext& ctx, double dt);
void UpdatePlayer(EngineContext& ctx);
// At most 10 fixed sub-steps of 1/240 s.
void StepSimulation(EngineContext& ctx, double dt);
void UpdateCamera(EngineContext& ctx, double dt);

// Every entity back to its start transform (the R key).
void ResetEntities(EngineContext& ctx);
