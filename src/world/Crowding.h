// Crowding: how many pairs of a world's objects overlap where they start,
// counted before the world is built.
//
// Bullet's broadphase pays for every pair of bounds that overlap: a pair
// with a dynamic body gets a contact manifold (about 1-3 KB) and is tested
// each step; two platforms are tested each step; any two objects are tested
// once as they join. Objects stacked at one place make that quadratic
// (49,998 statics at one point took 51 s to build, 2,000 awake cubes at one
// point 5.4 GB), so a world whose objects crowd past these caps is refused
// before it is built. The count takes a sort and one sweep along the axis
// on which the fewest bounds overlap, so its own cost stays near linear.
#pragma once

#include "world/MapObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Pairs of any two objects whose bounds overlap (a ground plane's bounds
// overlap everything).
inline constexpr uint64_t kMaxOverlappingPairs = 2'000'000;
// Pairs of which one is dynamic (a cube, the player, awake or asleep), or
// both are platforms: 20,000 cubes stacked touching in one block make 259,000.
inline constexpr uint64_t kMaxMovingPairs = 400'000;
// Pairs of dynamic objects that start inside one another (their bounds
// overlap by at least half the smaller one along every axis): each such
// pair pushes apart with up to four deep contacts, several times the cost
// of two that touch (800 cubes at one point took 1.2 GB and 3 s frames).
inline constexpr uint64_t kMaxNestedPairs = 10'000;
// Pairs compared along the sweep's axis; past it the objects crowd too
// closely to count.
inline constexpr uint64_t kMaxSweptPairs = 50'000'000;

// How a body takes part in the broadphase: still (the ground, a wall),
// moved by the world (a platform), or dynamic.
// A probe is a box asked about (ProbesInsideObjects), no body.
enum class CrowdRole : uint8_t { Still, Platform, Dynamic, Probe };

struct CrowdBounds {
    btVector3 min{0, 0, 0};
    btVector3 max{0, 0, 0};
    CrowdRole role = CrowdRole::Still;
    uint32_t tag = 0; // a probe's number
};

CrowdRole CrowdRoleOf(EntityKind kind);
// The bounds the broadphase gives the object where it starts, with Bullet's
// contact margin; a platform's over the whole of its motion.
CrowdBounds StartBoundsOf(const MapObject& object);

// Empty when objects with these bounds may be built; otherwise why not,
// naming the place where the count crossed its cap.
std::string CrowdingRefusal(std::vector<CrowdBounds> bounds);
// The same for the objects where they start.
std::string CrowdingRefusal(std::span<const MapObject> objects);
// The numbers (places in `probes`, ascending) of the probes whose boxes
// overlap an object where it starts (the player and ground planes left
// out), by the same sweep; none when the objects crowd too closely to sweep.
std::vector<uint32_t> ProbesInsideObjects(std::span<const MapObject> objects, const std::vector<CrowdBounds>& probes);
