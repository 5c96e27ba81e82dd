// Entity: a simulated object of the world, and the ordered list of them.
#pragma once

#include <vector>

struct Entity;

// Index 0 is the ground plane, index 1 the player body; entities are never
// removed at run time.
using EntityList = std::vector<Entity*>;
