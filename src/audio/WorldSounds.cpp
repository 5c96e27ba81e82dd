// WorldSounds: footsteps, jumps, landings and knocks from the bodies'
// velocities between updates.
#include "audio/WorldSounds.h"

#include "audio/Voices.h"
#include "world/Entity.h"
#include "world/RestAwareDynamicsWorld.h"
#include "world/PhysicsWorld.h"
#include "world/WorldState.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Turns changes in velocity from one update to the next into calls of PlaySound. ListenToWorld
// advances the update count and the clock first; then PlayerSounds compares the player with its
// last state, and BodySounds passes the other awake bodies that have mass to Knock if they were
// heard in the previous update too. The variation comes from one generator in AudioState, so the
// order of the draws decides what each sound gets. RestartHearing puts this state back to its
// start.
constexpr uint32_t kVariationSeed = 0x9E3779B9u;
// A body knocks when its speed drops by more than this in one update.
constexpr float kKnockSpeedDrop = 0.8f;
constexpr float kCubeRadius = 0.52f; // the bounding sphere of a 0.3 m half-extent cube
constexpr float kStrideWalking = 0.8f;
constexpr float kStrideSprinting = 1.2f;
constexpr float kSprintSpeed = 3.0f; // m/s; above it the steps are sprints
constexpr float kTakeOffSpeed = 1.5f;

Float3 ToFloat3(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

// A factor in [1 - spread, 1 + spread] from the seeded generator.
float Varied(AudioState& audio, float spread)
{
    // The low bits of such a generator repeat soonest, so the top 24 are used; they also fit a
    // float exactly, which keeps unit below 1.
    audio.random = audio.random * 1664525u + 1013904223u;
    const float unit = static_cast<float>(audio.random >> 8) / static_cast<float>(1u << 24);
    return 1.0f + spread * (2.0f * unit - 1.0f);
}

void Footsteps(AudioState& audio, const btRigidBody& body, bool inAir, double dt)
{
    const Float3 velocity = ToFloat3(body.getLinearVelocity());
    const float speed = std::hypot(velocity.x, velocity.z);
    if (inAir || speed < 0.3f) {
        // Stopping or leaving the ground forfeits the distance so far, so the next step needs a
        // full stride.
        audio.stepDistance = 0.0f;
        return;
    }
    const bool sprinting = speed > kSprintSpeed;
    // At 2 m/s and 60 updates a second each update adds about 0.033 m, so a walking step falls
    // about every 24 updates.
    audio.stepDistance += speed * static_cast<float>(dt);
    if (audio.stepDistance < (sprinting ? kStrideSprinting : kStrideWalking))
        return;
    audio.stepDistance = 0.0f;
    const Float3 feet = ToFloat3(body.getWorldTransform().getOrigin());
    PlaySound(audio, SoundId::Step, (sprinting ? 0.6f : 0.4f) * Varied(audio, 0.1f), Varied(audio, 0.08f), &feet);
}

void PlayerSounds(AudioState& audio, const WorldState& world, double dt)
{
    const Entity* player = world.player.entity;
    if (player == nullptr)
        return;
    const btRigidBody& body = *player->body;
    const Float3 velocity = ToFloat3(body.getLinearVelocity());
    const Float3 at = ToFloat3(body.getWorldTransform().getOrigin());
    const bool inAir = world.player.inAir;
    // Walking off an edge also leaves the ground, but without the upward speed, and makes no
    // sound.
    if (inAir && !audio.playerWasInAir && velocity.y > kTakeOffSpeed)
        PlaySound(audio, SoundId::Jump, 0.7f, Varied(audio, 0.05f), &at);
    // The fall speed is the previous update's, because the landing may already have stopped the
    // current one. Falling at 4 m/s gives a gain of 0.5, at 1.2 m/s the least, 0.2.
    if (!inAir && audio.playerWasInAir && audio.playerVelocity.y < -1.0f) {
        const float fall = -audio.playerVelocity.y;
        PlaySound(audio, SoundId::Land, std::clamp(fall / 8.0f, 0.2f, 1.0f), Varied(audio, 0.05f), &at);
    }
    Footsteps(audio, body, inAir, dt);
    audio.playerWasInAir = inAir;
    audio.playerVelocity = velocity;
}

// A body whose speed dropped by more than kKnockSpeedDrop since the last
// update hit something: louder the more speed it lost, lower the larger it is.
void Knock(AudioState& audio, BodyHearing& heard, const btRigidBody& body, Float3 velocity)
{
    // Speeds are compared, not directions: a body arriving at 5 m/s and thrown back at 4.5 loses
    // 0.5 and stays quiet.
    const float drop = Length(heard.velocity) - Length(velocity);
    if (drop < kKnockSpeedDrop || audio.gameTime - heard.lastSound < kKnockInterval)
        return;
    heard.lastSound = audio.gameTime;
    btVector3 centre;
    btScalar radius = kCubeRadius;
    body.getCollisionShape()->getBoundingSphere(centre, radius);
    // A radius of 1.04 m gives size 2: its gain factor is held to 1.5 and its pitch is about 0.71
    // before variation.
    const float size = std::clamp(static_cast<float>(radius) / kCubeRadius, 0.25f, 4.0f);
    const float gain = std::clamp(drop / 6.0f, 0.05f, 1.0f) * std::clamp(size, 0.5f, 1.5f) * Varied(audio, 0.1f);
    const float pitch = std::clamp(1.0f / std::sqrt(size), 0.5f, 2.0f) * Varied(audio, 0.07f);
    const Float3 at = ToFloat3(body.getWorldTransform().getOrigin());
    PlaySound(audio, SoundId::Hit, gain, pitch, &at);
}

void BodySounds(AudioState& audio, const WorldState& world)
{
    const btCollisionObject* player = world.player.entity != nullptr ? world.player.entity->body.get() : nullptr;
    const RestAwareDynamicsWorld& physics = *world.dynamicsWorld->world;
    // The list grows but never shrinks here. Bullet can give a removed body's array index to
    // another body, which is why each slot also remembers whose it is.
    if (audio.bodies.size() < static_cast<size_t>(physics.getNumCollisionObjects()))
        audio.bodies.resize(static_cast<size_t>(physics.getNumCollisionObjects()));
    for (const btRigidBody* body : physics.AwakeBodies()) {
        const int slot = body->getWorldArrayIndex();
        if (body == player || body->getInvMass() == 0 || slot < 0 || static_cast<size_t>(slot) >= audio.bodies.size())
            continue;
        BodyHearing& heard = audio.bodies[static_cast<size_t>(slot)];
        const Float3 velocity = ToFloat3(body->getLinearVelocity());
        // Heard last update too: compare; a body new to the slot or just woken is only filed.
        if (heard.body == body && heard.update + 1 == audio.updates)
            Knock(audio, heard, *body, velocity);
        else if (heard.body != body)
            heard.lastSound = -1e9;
        heard.body = body;
        heard.velocity = velocity;
        heard.update = audio.updates;
    }
}

} // namespace

void ListenToWorld(AudioState& audio, const WorldState& world, double dt)
{
    const auto started = std::chrono::steady_clock::now();
    ++audio.updates;
    audio.gameTime += dt;
    PlayerSounds(audio, world, dt);
    BodySounds(audio, world);
    audio.workSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void RestartHearing(AudioState& audio)
{
    // Cleared along with the clock: a lastSound kept from the old world could lie ahead of the new
    // gameTime and hold knocks back.
    audio.bodies.clear();
    audio.platforms.clear();
    // FindPlatforms notices a new world by itself only when the entity list is shorter than what
    // it has seen, so the count goes back to zero here.
    audio.entitiesSeen = 0;
    audio.eventHash = AudioState{}.eventHash;
    audio.events = 0;
    audio.updates = 0;
    audio.gameTime = 0.0;
    audio.random = kVariationSeed;
    audio.playerWasInAir = false;
    audio.playerVelocity = {};
    audio.stepDistance = 0.0f;
}
