// SceneBoxes: what the world pass is handed each frame: every entity but the
// player as a box coloured by its kind and activation state, and where the
// character's model stands.
#pragma once

#include "core/Matrix.h"
#include "core/SceneBox.h"
#include "world/EntityList.h"

struct Entity;
struct WorldMap;
struct CourseState;

// Walls white, platforms a bright warm tint, other bodies blue while active,
// red while they want to sleep, white asleep. Replaces the list's contents
// (its capacity is kept, so a steady scene allocates nothing).
void CollectSceneBoxes(const EntityList& entities, SceneBoxList& boxes);
// The course's volumes: each pickup not taken as its box, the others as a
// flat mark on their box's floor, coloured by kind unless the map gives a
// colour; a message only when the map gives it a colour.
void AddCourseMarkers(const WorldMap& map, const CourseState& course, SceneBoxList& boxes);
// The model stands on the bottom face of the player's body.
Matrix4x4 CharacterPlacement(const Entity& player);
