// WorldSounds: footsteps, jumps, landings and knocks from the bodies'
// velocities between updates.
#include "world/WorldSounds.h"

#include "world/Entity.h"
#include "world/RestAwareDynamicsWorld.h"
#include "world/PhysicsWorld.h"
#include "world/WorldState.h"

#include <algorithm>
#include <cmath>

namespace {

// A body knocks when its speed drops by more than this in one update.
constexpr float kKnockSpeedDrop = 0.8f;
constexpr float kCubeRadius = 0.52f; // the bounding sphere of a 0.3 m half-extent cube
// Metres covered on the ground between two steps; Footsteps picks one of the two strides by the
// speed of the current update.
constexpr float kStrideWalking = 0.8f;
constexpr float kStrideSprinting = 1.2f;
constexpr float kSprintSpeed = 3.0f; // m/s; above it the steps are sprints
constexpr float kTakeOffSpeed = 1.5f;

Float3 ToFloat3(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

// A factor in [1 - spread, 1 + spread] from the seeded generator.
float Varied(WorldHearing& hearing, float spread)
{
    // Each call moves the generator on, so the number and order of calls decide every later
    // variation. An added or skipped draw changes the sounds that follow it.
    hearing.random = hearing.random * 1664525u + 1013904223u;
    // The low 8 bits are dropped and the rest scaled to a fraction. With a fraction of 0.75 and a
    // spread of 0.1 the factor is 1 + 0.1 * 0.5 = 1.05.
    const float unit = static_cast<float>(hearing.random >> 8) / static_cast<float>(1u << 24);
    return 1.0f + spread * (2.0f * unit - 1.0f);
}

// The event is stamped with the running update number, which HearUpdate has already raised for
// this update.
void Report(WorldHearing& hearing, WorldSound sound, float gain, float pitch, Float3 position)
{
    hearing.events.push_back({sound, gain, pitch, position, hearing.updates});
}

// Adds up ground distance and reports a step once a stride is full. Walking at 2 m/s with updates
// of 0.02 s adds 0.04 m each time, so a step comes about every 20 updates. Standing nearly still
// or leaving the ground throws the part stride away.
void Footsteps(WorldHearing& hearing, const btRigidBody& body, bool inAir, double dt)
{
    const Float3 velocity = ToFloat3(body.getLinearVelocity());
    // Height is left out, so rising or falling does not count as walking.
    const float speed = std::hypot(velocity.x, velocity.z);
    if (inAir || speed < 0.3f) {
        hearing.stepDistance = 0.0f;
        return;
    }
    const bool sprinting = speed > kSprintSpeed;
    hearing.stepDistance += speed * static_cast<float>(dt);
    if (hearing.stepDistance < (sprinting ? kStrideSprinting : kStrideWalking))
        return;
    hearing.stepDistance = 0.0f;
    const Float3 feet = ToFloat3(body.getWorldTransform().getOrigin());
    // The gain is drawn in a statement of its own: C++ does not fix the order in which arguments
    // are evaluated, and two draws inside one call could swap.
    const float gain = (sprinting ? 0.6f : 0.4f) * Varied(hearing, 0.1f);
    Report(hearing, WorldSound::Step, gain, Varied(hearing, 0.08f), feet);
}

// Finds jumps and landings by comparing this update with what the last one stored in `hearing`.
void PlayerSounds(WorldHearing& hearing, const WorldState& world, double dt)
{
    const Entity* player = world.player.entity;
    if (player == nullptr)
        return;
    const btRigidBody& body = *player->body;
    const Float3 velocity = ToFloat3(body.getLinearVelocity());
    const Float3 at = ToFloat3(body.getWorldTransform().getOrigin());
    const bool inAir = world.player.inAir;
    if (inAir && !hearing.playerWasInAir && velocity.y > kTakeOffSpeed)
        Report(hearing, WorldSound::Jump, 0.7f, Varied(hearing, 0.05f), at);
    // The stored velocity is used because the ground may already have stopped the body by now. A
    // fall at 4 m/s gives a gain of 4 / 8 = 0.5; small falls are held at 0.2 and those from 8 m/s
    // up at 1.
    if (!inAir && hearing.playerWasInAir && hearing.playerVelocity.y < -1.0f) {
        const float fall = -hearing.playerVelocity.y;
        Report(hearing, WorldSound::Land, std::clamp(fall / 8.0f, 0.2f, 1.0f), Varied(hearing, 0.05f), at);
    }
    Footsteps(hearing, body, inAir, dt);
    // Stored last, since the checks above still need the previous update's values.
    hearing.playerWasInAir = inAir;
    hearing.playerVelocity = velocity;
}

// A body whose speed dropped by more than kKnockSpeedDrop since the last
// update hit something: louder the more speed it lost, lower the larger it is.
void Knock(WorldHearing& hearing, BodyHearing& heard, const btRigidBody& body, Float3 velocity)
{
    // Only the loss of speed counts, not the change of direction: a body that bounces off as fast
    // as it came makes no knock.
    const float drop = Length(heard.velocity) - Length(velocity);
    if (drop < kKnockSpeedDrop || hearing.gameTime - heard.lastSound < kKnockInterval)
        return;
    heard.lastSound = hearing.gameTime;
    btVector3 centre;
    btScalar radius = kCubeRadius;
    body.getCollisionShape()->getBoundingSphere(centre, radius);
    // Size is relative to the standard cube, which gives about 1. A body twice as large that loses
    // 3 m/s gets a gain of 0.5 * 1.5 = 0.75 and a pitch of about 0.71, before variation.
    const float size = std::clamp(static_cast<float>(radius) / kCubeRadius, 0.25f, 4.0f);
    const float gain = std::clamp(drop / 6.0f, 0.05f, 1.0f) * std::clamp(size, 0.5f, 1.5f) * Varied(hearing, 0.1f);
    const float pitch = std::clamp(1.0f / std::sqrt(size), 0.5f, 2.0f) * Varied(hearing, 0.07f);
    const Float3 at = ToFloat3(body.getWorldTransform().getOrigin());
    Report(hearing, WorldSound::Hit, gain, pitch, at);
}

// Keeps one record per slot of the physics world's object array and compares awake bodies with
// their record. The player is left out here because PlayerSounds covers it.
void BodySounds(WorldHearing& hearing, const WorldState& world)
{
    const btCollisionObject* player = world.player.entity != nullptr ? world.player.entity->body.get() : nullptr;
    const RestAwareDynamicsWorld& physics = *world.dynamicsWorld->world;
    if (hearing.bodies.size() < static_cast<size_t>(physics.getNumCollisionObjects()))
        hearing.bodies.resize(static_cast<size_t>(physics.getNumCollisionObjects()));
    for (const btRigidBody* body : physics.AwakeBodies()) {
        const int slot = body->getWorldArrayIndex();
        // An inverse mass of 0 marks a body that collisions cannot move, so it has no knock of its
        // own.
        if (body == player || body->getInvMass() == 0 || slot < 0 || static_cast<size_t>(slot) >= hearing.bodies.size())
            continue;
        // Bullet can give a slot to another body after a removal, so the record also holds the
        // body's pointer and the update it was written in.
        BodyHearing& heard = hearing.bodies[static_cast<size_t>(slot)];
        const Float3 velocity = ToFloat3(body->getLinearVelocity());
        // Heard last update too: compare; a body new to the slot or just woken is only filed.
        if (heard.body == body && heard.update + 1 == hearing.updates)
            Knock(hearing, heard, *body, velocity);
        else if (heard.body != body)
            heard.lastSound = -1e9;
        // Filed after Knock, which needs the old velocity, and also when the knock was held back
        // by the interval, so that loss is not heard later.
        heard.body = body;
        heard.velocity = velocity;
        heard.update = hearing.updates;
    }
}

} // namespace

// The course's events where the player is (a fall is heard by its landing).
void CourseSounds(WorldHearing& hearing, const WorldState& world)
{
    if (world.player.entity == nullptr)
        return;
    // Course events have no place of their own here; all of them sound from the player's position.
    const Float3 at = ToFloat3(world.player.entity->body->getWorldTransform().getOrigin());
    for (const CourseEvent& event : world.course.events) {
        switch (event.kind) {
        case CourseEventKind::PickedUp: Report(hearing, WorldSound::Pickup, 0.8f, 1.0f, at); break;
        case CourseEventKind::Reached: Report(hearing, WorldSound::Checkpoint, 0.8f, 1.0f, at); break;
        case CourseEventKind::Finished: Report(hearing, WorldSound::Finish, 1.0f, 1.0f, at); break;
        case CourseEventKind::Thrown: Report(hearing, WorldSound::Throw, 0.9f, 1.0f, at); break;
        case CourseEventKind::Teleported: Report(hearing, WorldSound::Teleport, 0.9f, 1.0f, at); break;
        case CourseEventKind::Fell:
        case CourseEventKind::GoalNeeds:
            break;
        }
    }
}

void HearUpdate(WorldState& world, double dt)
{
    WorldHearing& hearing = world.hearing;
    // Raised before anything is heard: BodySounds takes a record as fresh only if its number is
    // exactly one behind this count.
    ++hearing.updates;
    hearing.gameTime += dt;
    // The three share one event list, and the first two one generator, so changing their order
    // changes both the event order and the variations.
    PlayerSounds(hearing, world, dt);
    BodySounds(hearing, world);
    CourseSounds(hearing, world);
}

// Rebuilds the list from nothing on each call, in the order of `world.platforms`; with no
// platforms it ends up empty.
void ReportHums(WorldState& world)
{
    std::vector<Float3>& hums = world.hearing.hums;
    hums.clear();
    for (const MovingPlatform& platform : world.platforms) {
        const btVector3 at = world.entityList[platform.entityIndex]->body->getWorldTransform().getOrigin();
        hums.push_back({at.x(), at.y(), at.z()});
    }
}
