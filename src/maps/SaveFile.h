// SaveFile: a moment of the world as bytes, Saves/NAME.vsave, and back.
//
// Everything the simulation needs to go on from the moment is kept: the
// map's name and how many of the entities it made; every entity in list
// order with what it is (kind, shape, dimensions, mass, colour, start
// transform, a platform's motion) and how it stands (the body's transform,
// interpolation transform and shown transform, linear and angular velocity
// and their interpolation values, activation state, deactivation time, the
// bounds the broadphase holds); the
// camera sphere likewise; each platform's clock; the player and camera
// records; the camera's target; the spawn budget used; the time carried
// into the next update.
//
// Layout, little-endian: "VELTSAVE", u32 version, the map name (u8 length,
// 1 to 64 letters, digits, '-' or '_'), u32 map entities, u32 entities, each
// entity (u8 kind, u8 shape, f32 x3 dimensions, f32 mass, u8 colour flag and
// f32 x4 colour, u8 starts-asleep flag, f32 x12 start transform (basis rows,
// origin), the body state: f32 x12 x3 transforms, f32 x3 x4 velocities, i32
// activation state, f32 deactivation time, f32 x6 broadphase bounds; a
// platform adds u8 motion kind, f32 x3 axis, f32 x3 centre, f32 amplitude,
// f64 period, f64 phase, f64 clock), the camera
// sphere's body state, the player (u8 x2 flags, f32 x2 speeds, f32 x6
// ground motion), the camera (u8 flag, two smoothers of f32 x6 and f64 k,
// f32 x5 angles and factors), i32 camera target, u32 spawned objects, f32
// carried time, the course (version 2: f32 fall height, u32 volumes, each
// u8 kind, f32 x3 centre, f32 x3 half extents, u8 colour flag and f32 x4
// colour, f32 x3 vector, u8 heading flag and f32 heading, i32 needs, u8
// length and the bytes of a message's text; then i32 checkpoint reached,
// u32 count and u32 indices of the pickups taken, the same of the volumes
// stood in, f64 run time, u8 finished, u8 throw flag, f32 x3 throw and u8
// given), then u64 FNV-1a of every byte before it. Any value out of its
// range, a wrong count, a byte too few or too many refuses the file whole.
#pragma once

#include "world/Course.h"
#include "world/MapObject.h"
#include "world/PlayerCameraState.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Version 2 adds the course (its fall height, volumes and how far the run
// has come); version 1 files read as a course of none.
inline constexpr uint32_t kSaveVersion = 2;
inline constexpr uint32_t kFirstSaveVersion = 1;
// The largest save read: kMaxMapObjects entities with room to spare.
inline constexpr uint64_t kMaxSaveFileBytes = 64ull << 20;

// How a body stands at a moment.
ATTRIBUTE_ALIGNED16(struct) BodyState {
    btTransform transform = btTransform::getIdentity();
    btTransform interpolation = btTransform::getIdentity();
    btTransform shown = btTransform::getIdentity(); // the motion state's, as drawn
    btVector3 linearVelocity{0, 0, 0};
    btVector3 angularVelocity{0, 0, 0};
    btVector3 interpolationLinearVelocity{0, 0, 0};
    btVector3 interpolationAngularVelocity{0, 0, 0};
    int32_t activationState = 1;
    float deactivationTime = 0.0f;
    // The bounds the broadphase holds, which decide what touches what: a
    // sleeping body's are where it last moved, not where it now stands.
    btVector3 boundsMin{0, 0, 0};
    btVector3 boundsMax{0, 0, 0};
};

ATTRIBUTE_ALIGNED16(struct) SavedEntity {
    MapObject object; // what it is and where it started
    BodyState body;
    double platformClock = 0.0; // platforms only
};

struct SavedWorld {
    std::string mapName;
    size_t mapEntities = 0; // the first entities, the ones the map made
    std::vector<SavedEntity> entities;
    BodyState cameraSphere;
    Player player;   // without its model or entity
    Camera camera;   // without its sphere
    int32_t cameraTarget = 0;
    uint32_t spawnedEntities = 0;
    float carriedTime = 0.0f;
    float fallHeight = -kDefaultFallDepth; // version 1 files: their map's default
    std::vector<CourseVolume> volumes;
    // How far the run has come (CourseState): the checkpoint reached (from
    // 1, 0 for none), the pickups taken and the volumes the player stands
    // in (indices into `volumes`, ascending), the run's time, finished.
    int32_t checkpoint = 0;
    std::vector<uint32_t> taken;
    std::vector<uint32_t> inside;
    double runSeconds = 0.0;
    bool finished = false;
    std::optional<btVector3> throwPending; // a jump pad's throw the next update gives
    bool throwGiven = false;
};

std::string EncodeSave(const SavedWorld& save);
// The check sum a save ends with: FNV-1a of `bytes`, every byte before it.
uint64_t SaveCheckSum(std::span<const uint8_t> bytes);
// FNV-1a of what a map builds, as a save writes it: its objects (what they
// are and where they start, in order), its volumes and its fall height.
// Equal for two maps that build the same world.
uint64_t MapHash(const WorldMap& map);
// The save in `bytes`; false with `error` saying what is wrong and `save`
// left as it was.
bool ParseSave(std::span<const uint8_t> bytes, SavedWorld& save, std::string& error);
