// WorldState: construction, the release of the physics world, and entities
// added to the world and its list.
#include "world/WorldState.h"

#include "world/PhysicsWorld.h"

WorldState::WorldState() = default;

WorldState::~WorldState() = default;

Entity* AddEntity(WorldState& world, std::unique_ptr<Entity> entity)
{
    Entity* kept = world.dynamicsWorld->Keep(std::move(entity));
    if (kept != nullptr)
        world.entityList.push_back(kept);
    return kept;
}
