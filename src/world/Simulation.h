// Simulation: the world's start-up (the Bullet world and the spawnable ids), its stepping and the scene reset.
#pragma once

#include "platform/StatusCodes.h"

#include <LinearMath/btIDebugDraw.h>

#include <memory>

struct Diagnostics;
struct WorldState;

// Builds the empty world with `debugDrawer` attached and the spawn registry
// (a map adds the entities: WorldMap.h). Always 0.
HRESULT InitPhysics(WorldState& world, Diagnostics& diagnostics, std::unique_ptr<btIDebugDraw> debugDrawer);
// The same without the log lines.
void CreatePhysicsWorld(WorldState& world, std::unique_ptr<btIDebugDraw> debugDrawer);
// The camera's sphere, kept by the world outside the entity list.
void AddCameraSphere(WorldState& world);
// One update's worth of simulation: dt seconds in fixed sub-steps, then the
// contact maps of the last one.
void StepSimulation(WorldState& world, double dt);
// Every listed entity back to its start transform, at rest, and the course
// back to its start, no checkpoint reached (the R key).
void ResetEntities(WorldState& world);
