/*
 * Starts physics with a null debug drawer, then builds the starting scene in that world.
 */
#include "support/WorldFixture.h"

#include "world/PhysicsWorld.h"
#include "maps/MapLoading.h"
#include "world/Simulation.h"

void StartWorld(WorldState& world, Diagnostics& diagnostics)
{
    InitPhysics(world, diagnostics, nullptr);
    BuildStartingScene(world, diagnostics);
}
