// WorldState: construction and the release of the physics world.
#include "world/WorldState.h"

#include "world/PhysicsWorld.h"

WorldState::WorldState() = default;

WorldState::~WorldState() = default;
