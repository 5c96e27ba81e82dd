// Simulation: the world's start-up (the Bullet world, the first entities and
// the spawnable ids), its stepping and the scene reset.
#pragma once

#include "platform/StatusCodes.h"

#include <LinearMath/btIDebugDraw.h>

#include <memory>

struct Diagnostics;
struct WorldState;

// Builds the world with `debugDrawer` attached, the ground plane, the player
// body, the camera sphere and the spawn registry. Always 0.
HRESULT InitPhysics(WorldState& world, Diagnostics& diagnostics, std::unique_ptr<btIDebugDraw> debugDrawer);
// The same without the log lines.
void CreatePhysicsWorld(WorldState& world, std::unique_ptr<btIDebugDraw> debugDrawer);
// One update's worth of simulation: dt seconds in fixed sub-steps, then the
// contact maps of the last one.
void StepSimulation(WorldState& world, double dt);
// Every listed entity back to its start transform, at rest (the R key).
void ResetEntities(WorldState& world);
