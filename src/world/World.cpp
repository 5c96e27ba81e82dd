// World: simulation steps with no physics world yet.
#include "world/World.h"

HRESULT InitPhysics(EngineContext&) { return S_OK; }
void BuildStartingScene(EngineContext&) {}

void AnimatePlatforms(EngineContext&, double) {}
void UpdatePlayer(EngineContext&) {}
void StepSimulation(EngineContext&, double) {}
void UpdateCamera(EngineContext&, double) {}

void ResetEntities(EngineContext&) {}
