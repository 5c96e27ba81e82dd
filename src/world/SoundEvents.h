// SoundEvents: what the world is heard to do, reported for the audio to
// play (WorldSounds.h makes them): the effects of each update (footsteps,
// jumps, landings, knocks, and the course's pickups, checkpoints, finish,
// jump pads and teleporters) and, once a frame, where the moving platforms hum.
// The record also holds what the world remembers between updates to find
// them. The world makes it anew with itself, so a replaced world is heard
// afresh; `WorldState::generation` tells the audio it was replaced.
#pragma once

#include "core/Float3.h"

#include <cstdint>
#include <vector>

enum class WorldSound : uint8_t { Step, Jump, Land, Hit, Pickup, Checkpoint, Finish, Throw, Teleport };

struct SoundEvent {
    WorldSound sound = WorldSound::Step;
    float gain = 1.0f;  // 1 the sound as recorded
    float pitch = 1.0f;
    Float3 position;
    uint64_t update = 0; // the update that made it, counted from the world's start
};

// What was heard of a body at the last update: its velocity, and when it
// last made a sound. Filed by the body's place in the physics world's
// object array.
struct BodyHearing {
    const void* body = nullptr;
    Float3 velocity;
    uint64_t update = 0;     // the update that filed it
    double lastSound = -1e9; // seconds of game time
};

inline constexpr uint32_t kSoundVariationSeed = 0x9E3779B9u;

struct WorldHearing {
    std::vector<SoundEvent> events; // made since the audio last took them, in order
    std::vector<Float3> hums;       // the moving platforms, in their order, where they stood at the last report

    std::vector<BodyHearing> bodies;
    uint64_t updates = 0;  // since the world was made
    double gameTime = 0.0; // seconds the updates covered
    uint32_t random = kSoundVariationSeed; // the variation's generator
    bool playerWasInAir = false;
    Float3 playerVelocity;
    float stepDistance = 0.0f; // metres walked since the last footstep
};
