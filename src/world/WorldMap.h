// WorldMap: the world built from a map (MapObject.h), and its moving
// platforms driven.
#pragma once

#include "world/MapObject.h"

struct WorldState;

// The player's body (a 100 kg upright cylinder) standing at `position`.
MapObject PlayerObject(const btVector3& position);
// The ground plane, its surface at `height`.
MapObject GroundObject(float height);
// Whether a map can be built: exactly one player, at most kMaxMapObjects.
bool IsPlayable(const WorldMap& map);

// Makes the object an entity at the end of the list: the player's also
// becomes the camera's target and gets the camera sphere right after it; a
// platform's joins the moving platforms at the start of its motion. Null,
// and nothing added, for a bad shape code.
Entity* AddMapObject(WorldState& world, const MapObject& object);
// Adds the map's objects to a world that has none yet, in their order; the
// world keeps the map.
void BuildMap(WorldState& world, WorldMap map);
// Advances every moving platform's clock by `dt` seconds and places it.
void AnimatePlatforms(WorldState& world, double dt);
