// BodyHash: FNV-1a of every body's transform and linear velocity in the
// physics world's order, bit for bit: two runs that end alike end on the
// same hash. Header-only, for the tests and the benchmarks alike.
#pragma once

#include "world/PhysicsWorld.h"
#include "world/WorldState.h"

#include <cstddef>
#include <cstdint>

inline uint64_t BodyHash(const WorldState& world)
{
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    const btCollisionObjectArray& objects = world.dynamicsWorld->world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btTransform& t = objects[i]->getWorldTransform();
        mix(&t, sizeof t);
        if (const btRigidBody* body = btRigidBody::upcast(objects[i])) {
            const btVector3 v = body->getLinearVelocity();
            mix(&v, sizeof v);
        }
    }
    return hash;
}
