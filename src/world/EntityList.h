// EntityList: the ordered list of entities the engine walks.
#pragma once

#include <vector>

struct Entity;

// Index 0 is the ground plane, index 1 the player body; entities are appended
// and never removed or reordered, so an index names one entity for the run.
using EntityList = std::vector<Entity*>;
