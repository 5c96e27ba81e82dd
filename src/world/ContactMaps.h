// ContactMaps: which contact manifolds and contact points touch each body,
// rebuilt from the dispatcher after each update's physics sub-steps.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class btCollisionObject;
class btCollisionWorld;
class btManifoldPoint;
class btPersistentManifold;

// One list per body, all in one array: the body in slot s (its place in the
// world's object array) owns entries[starts[s]] up to entries[starts[s + 1]].
// Filing is two passes over the manifolds with no hashing and no list of
// its own per body, so a rebuild touches each manifold and body once.
template <typename T>
struct ListsBySlot {
    std::vector<T> entries;
    std::vector<uint32_t> starts;

    std::span<const T> Of(size_t slot) const
    {
        if (slot + 1 >= starts.size())
            return {};
        return {entries.data() + starts[slot], entries.data() + starts[slot + 1]};
    }
};

struct ContactMaps {
    // Manifolds filed under their first body only.
    ListsBySlot<btPersistentManifold*> ManifoldsByBody;
    // Contact points filed under both bodies of their manifold.
    ListsBySlot<btManifoldPoint*> ContactPointsByBody;
    // The body in each slot at the last filing: a body that left the world
    // or moved to another slot since has no lists.
    std::vector<const btCollisionObject*> slotBodies;

    // The lists of a body; empty when it has none.
    std::span<btPersistentManifold* const> ManifoldsOf(const btCollisionObject* body) const;
    std::span<btManifoldPoint* const> ContactPointsOf(const btCollisionObject* body) const;

    // Per manifold while filing: its bodies' slots and its point count.
    struct Filing {
        btPersistentManifold* manifold;
        uint32_t first, second, points;
    };
    std::vector<Filing> filings;
};

// Files `manifolds`, whose bodies are in `world`, replacing what the maps
// held. The arrays keep their storage, so a steady scene allocates nothing.
void FileManifolds(ContactMaps& maps, btCollisionWorld& world, std::span<btPersistentManifold* const> manifolds);
// Files every manifold of the world's dispatcher.
void RebuildContactMaps(ContactMaps& maps, btCollisionWorld& world);