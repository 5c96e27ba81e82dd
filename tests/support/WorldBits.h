// WorldBits: every entity's body as bytes (transforms, the shown transform,
// velocities, activation, mass and inertia, flags), so that two worlds
// compare to the bit and a difference names its entity.
#pragma once

#include "world/WorldState.h"

#include <gtest/gtest.h>

#include <string>

std::string EntityBits(const Entity& entity);
// Equal entity lists, body by body, to the bit.
::testing::AssertionResult SameBodies(const WorldState& a, const WorldState& b);
