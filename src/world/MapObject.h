// MapObject: a level as the world is built from it: its objects in the order
// they join the entity list (the player among them), each with its kind,
// shape, size, mass, colour, start transform and, for a moving platform, its
// motion. Map files are read into a WorldMap (maps/MapFile.h); the starting
// scene is one too (StartingScene.h).
#pragma once

#include "core/Color.h"
#include "world/Entity.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The most objects a map or a save may hold: a map of the spawn budget's
// 20,000 cubes with as many spawned again, and room to spare.
inline constexpr size_t kMaxMapObjects = 50000;

enum class MotionKind : uint8_t { Turn = 0, Slide = 1 };

// How a platform moves, once every `period` seconds: turning about `axis`
// through `centre`, or sliding along `axis` to `amplitude` metres either side
// of `centre` (a sine). `phase` is how far into the motion it is at the
// start, in radians.
struct PlatformMotion {
    MotionKind kind = MotionKind::Turn;
    btVector3 axis{0, 1, 0}; // unit length
    btVector3 centre{0, 0, 0};
    float amplitude = 1.0f;
    double period = 4.0;
    double phase = 0.0;
};

ATTRIBUTE_ALIGNED16(struct) MapObject {
    EntityKind kind = EntityKind::Cube;
    ShapeType shape = ShapeType::Box;
    btVector3 dimensions{kCubeHalfExtent, kCubeHalfExtent, kCubeHalfExtent}; // as CreateShape reads them
    float mass = 0.0f;
    btTransform start = btTransform::getIdentity();
    std::optional<Rgba> colour; // without, drawn by kind and activity
    bool startsAsleep = false;   // dynamic objects only: asleep until touched
    PlatformMotion motion;       // platforms only
};

enum class VolumeKind : uint8_t { Checkpoint = 0, Pickup = 1, Goal = 2, JumpPad = 3, Teleport = 4, Message = 5 };
inline constexpr uint8_t kLastVolumeKind = static_cast<uint8_t>(VolumeKind::Message);
// The longest text a message volume shows, in UTF-8 bytes.
inline constexpr size_t kMaxMessageBytes = 200;

// A box the player passes through (Course.h): what it is, its centre and
// half extents, the colour it is drawn in when given, and what its kind
// takes.
ATTRIBUTE_ALIGNED16(struct) CourseVolume {
    VolumeKind kind = VolumeKind::Checkpoint;
    btVector3 centre{0, 0, 0};
    btVector3 halfExtents{1, 1, 1};
    std::optional<Rgba> colour;
    btVector3 vector{0, 0, 0};    // a jump pad's velocity, a teleporter's destination
    std::optional<float> heading; // a teleporter's heading in degrees (0 faces +Z); none keeps the player's
    int32_t needs = -1;           // a goal's pickups needed; -1 for all of them
    std::string text;             // a message's, UTF-8
};

struct WorldMap {
    WorldMap() = default;
    WorldMap(std::string mapName, std::vector<MapObject> mapObjects, std::vector<CourseVolume> mapVolumes = {},
             std::optional<float> fallHeight = std::nullopt)
        : name(std::move(mapName)), objects(std::move(mapObjects)), volumes(std::move(mapVolumes)), fall(fallHeight)
    {
    }

    std::string name; // the file stem under Maps/, "start" for the starting scene
    std::vector<MapObject> objects;
    std::vector<CourseVolume> volumes;     // in map order; checkpoints numbered from 1 among themselves
    std::optional<float> fall;             // the height below which the player comes back; none: below the lowest object
};

// A moving platform of the world: its entity, its motion and how far
// through its period it is (radians, 0 to 2 pi).
struct MovingPlatform {
    size_t entityIndex = 0;
    PlatformMotion motion;
    double clock = 0.0;
};
