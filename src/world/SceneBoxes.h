// SceneBoxes: what the world pass is handed each frame: every entity but the
// player as a box coloured by its kind and activation state, and where the
// character's model stands.
#pragma once

#include "core/Matrix.h"
#include "core/SceneBox.h"
#include "world/EntityList.h"

struct Entity;
struct WorldMap;

// Walls white, platforms a bright warm tint, other bodies blue while active,
// red while they want to sleep, white asleep. Replaces the list's contents
// (its capacity is kept, so a steady scene allocates nothing).
void CollectSceneBoxes(const EntityList& entities, SceneBoxList& boxes);
// Each checkpoint as a flat marker on its box's floor, green unless the map
// gives its colour.
void AddCourseMarkers(const WorldMap& map, SceneBoxList& boxes);
// The model stands on the bottom face of the player's body.
Matrix4x4 CharacterPlacement(const Entity& player);
