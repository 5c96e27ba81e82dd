// The physics world with the starting scene, as start-up leaves it, for
// tests that need a world and nothing of the rest of the engine.
#pragma once

#include "diagnostics/Diagnostics.h"
#include "world/WorldState.h"

// Without a debug drawer: the physics view is the overlay's, not the world's.
void StartWorld(WorldState& world, Diagnostics& diagnostics);
