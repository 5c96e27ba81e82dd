// ContactMaps: which contact manifolds and contact points touch each body,
// rebuilt from the dispatcher after each update's physics sub-steps.
#pragma once

#include <unordered_map>
#include <vector>

class btCollisionObject;
class btCollisionWorld;
class btManifoldPoint;
class btPersistentManifold;
struct WorldState;

struct ContactMaps {
    // Manifolds filed under their first body only.
    std::unordered_map<const btCollisionObject*, std::vector<btPersistentManifold*>> ManifoldsByBody;
    // Contact points filed under both bodies of their manifold.
    std::unordered_map<const btCollisionObject*, std::vector<btManifoldPoint*>> ContactPointsByBody;

    // The lists of a body; empty when it has none.
    const std::vector<btPersistentManifold*>& ManifoldsOf(const btCollisionObject* body) const;
    const std::vector<btManifoldPoint*>& ContactPointsOf(const btCollisionObject* body) const;
};

// Empties both maps and files every manifold of the world's dispatcher. Lists
// keep their storage between rebuilds, so a steady scene allocates nothing.
void RebuildContactMaps(ContactMaps& maps, btCollisionWorld& world);
// Every listed entity back to its start transform, at rest (the R key).
void ResetEntities(WorldState& world);
