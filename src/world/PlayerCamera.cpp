// PlayerCamera: player motion before the world step, orbit camera after it.
#include "world/PlayerCamera.h"

#include "config/Settings.h"
#include "input/PlayerCommand.h"
#include "core/Transforms.h"
#include "world/ContactMaps.h"
#include "world/Entity.h"
#include "world/PhysicsWorld.h"
#include "world/WorldState.h"

#include <algorithm>
#include <cmath>

namespace {

// ---- player -----------------------------------------------------------------

constexpr double kSupportAngle = 0.6283185307179586; // pi/5, 36 degrees
// A force, not a speed: MovePlayer multiplies it by a direction at most 1 long, so air control
// never pushes with more than 500, sprinting or not.
constexpr float kAirForce = 500.0f;
constexpr float kGroundTurnGain = 10.0f;
constexpr float kAirTurnGain = 3.0f;
constexpr float kJumpCarry = 0.3f;

Float3 ToFloat3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(Float3 v) { return {v.x, v.y, v.z}; }

// The angle between a contact normal and +Y; more than any support angle for
// a normal with no length.
double AngleFromVertical(const btVector3& normal)
{
    const double length = normal.length();
    // Written as a negated comparison so that a NaN length is caught too, before the division
    // below.
    if (!(length > 0.0))
        return std::numbers::pi;
    // Rounding can put the ratio a hair outside -1 to 1, where acos returns NaN, so it is clamped
    // first.
    return std::acos(std::clamp(normal.y() / length, -1.0, 1.0));
}

Float3 PlayerPosition(const btRigidBody& body)
{
    btTransform transform;
    body.getMotionState()->getWorldTransform(transform);
    return ToFloat3(transform.getOrigin());
}

// The velocity of the support's material point under the player when it
// turns about Y only, without its vertical part; and its spin.
void TakeSupport(Player& player, const btCollisionObject& support)
{
    const btRigidBody* body = btRigidBody::upcast(&support);
    // A support that is not a rigid body counts as standing still.
    const Float3 velocity = body != nullptr ? ToFloat3(body->getLinearVelocity()) : Float3{};
    const float spin = body != nullptr ? body->getAngularVelocity().y() : 0.0f;
    const Float3 r = PlayerPosition(*player.entity->body) - ToFloat3(support.getWorldTransform().getOrigin());
    player.groundSpin = {0, spin, 0};
    // This is the linear velocity plus spin x r, which for a spin about Y is (r.z * spin, 0, -r.x
    // * spin). Standing 1 m along +X from the centre of a support turning at 2 rad/s adds (0, 0,
    // -2).
    player.groundVelocity = {velocity.x + r.z * spin, 0, velocity.z - r.x * spin};
}

// The turn rate towards d: the angle between the body's forward axis and d,
// negative when d lies clockwise of it seen from above.
float TurnRate(const btRigidBody& body, float speed, Float3 d)
{
    // With no movement asked for, the body keeps its facing instead of turning towards a zero
    // vector.
    if (speed * d.x == 0.0f && speed * d.y == 0.0f && speed * d.z == 0.0f)
        return 0.0f;
    const Float3 f = ToFloat3(quatRotate(body.getOrientation(), btVector3(0, 0, 1)));
    const float lengths = std::sqrt(Dot(f, f) * Dot(d, d));
    if (!(lengths > 0.0f))
        return 0.0f;
    const float angle = std::acos(std::clamp(Dot(f, d) / lengths, -1.0f, 1.0f));
    // The tested value is the Y component of f x d, which gives the angle its sign about +Y.
    // Facing +Z with d along +X gives 1, so the result is +pi/2, and a positive spin about Y does
    // turn +Z towards +X.
    return f.z * d.x - f.x * d.z < 0.0f ? -angle : angle;
}

// The movement keys (while control is enabled) and the stick, relative to
// the heading `yaw`; at most unit length.
Float3 MovementVector(const Player& player, const PlayerCommand& command, float yaw)
{
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    Float3 m;
    if (player.controlEnabled) {
        if (command.forward) m = m + Float3{c, 0, s};
        if (command.backward) m = m + Float3{-c, 0, -s};
        if (command.left) m = m + Float3{-s, 0, c};
        if (command.right) m = m + Float3{s, 0, -c};
    }
    const float lx = command.moveRight;
    const float ly = command.moveForward;
    m = m + Float3{s * lx + c * ly, 0, s * ly - c * lx};
    return Length(m) > 1.0f ? Normalize(m) : m;
}

void Jump(Player& player)
{
    btRigidBody& body = *player.entity->body;
    // MovePlayer has just set this velocity, so the carry applies to walking and support motion
    // together: 4 m/s along the ground leaves 1.2 m/s in the jump.
    const btVector3 v = body.getLinearVelocity();
    body.setLinearVelocity(btVector3(kJumpCarry * v.x(), player.jumpSpeed, kJumpCarry * v.z()));
}

// ---- camera -----------------------------------------------------------------

constexpr float kMinZoom = 0.2f;
constexpr float kMinFov = 0.1f;
// 3.9 x pi/4 is about 3.06 radians, just under the half turn at which a perspective projection
// breaks down.
constexpr float kMaxFov = 3.9f;
// Keeps the orbit direction off the vertical, where it would be parallel to the up vector given to
// LookTo.
constexpr float kPolarMargin = 0.1f;
constexpr float kHeadHeight = 0.26f;
constexpr float kObstructionGap = 0.1f;
// These must stay doubles: as a float this value rounds to exactly 1 and the smoothing would
// vanish. After 0.1 s about 16% of the look-at distance is left and about 20% of the eye's, so the
// eye trails slightly.
constexpr double kWobbleLookAt = 0.99999999;
constexpr double kWobbleEye = 0.9999999;
constexpr double kRecentreLookAt = 0.99999;
constexpr float kNearZ = 0.001f;
constexpr float kFarZ = 10000.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// Turns by `change` unless it is not finite (an absurd sensitivity times a
// large move): the camera's angles stay numbers whatever the input.
void Turn(float& angle, float change)
{
    if (std::isfinite(change))
        angle += change;
}

void Look(Camera& camera, const PlayerCommand& command)
{
    if (command.orbit) {
        Turn(camera.azimuth, command.lookYaw);
        Turn(camera.polar, command.lookPitch);
        camera.azimuth = std::remainder(camera.azimuth, 2.0f * kPi); // one turn: precision kept however long one orbits
    }
    for (const float step : command.zoomSteps)
        camera.zoom += step;
    camera.fovFactor -= command.fovStep;
}

void ApplyLimits(Camera& camera)
{
    camera.zoom = std::max(camera.zoom, kMinZoom);
    camera.fovFactor = std::min(std::max(camera.fovFactor, kMinFov), kMaxFov);
    if (camera.polar >= kPi - kPolarMargin)
        camera.polar = kPi - kPolarMargin;
    else if (camera.polar <= kPolarMargin)
        camera.polar = kPolarMargin;
}

Float3 Translation(const Entity& entity)
{
    const Matrix4x4 world = entity.GetWorldMatrix();
    return {world.m[3][0], world.m[3][1], world.m[3][2]};
}

const Entity& CameraTarget(const WorldState& world)
{
    // An index past the end wraps round, so 7 among 5 entities picks entity 2. The list must not
    // be empty, or this is a modulo by zero; CameraFocus tests for that before calling.
    const auto count = static_cast<unsigned>(world.entityList.size());
    return *world.entityList[static_cast<unsigned>(world.cameraTargetIndex) % count];
}

void AimSmoothers(Camera& camera, Float3 head, bool wobble)
{
    const Float3 u{std::sin(camera.polar) * std::cos(camera.azimuth), std::cos(camera.polar),
                   std::sin(camera.polar) * std::sin(camera.azimuth)};
    // Zoom acts more than linearly: at 1 the eye is 2 behind the head and the look-at point 2
    // ahead, at 2 they are 10 and 5.
    const float radius = camera.zoom * camera.zoom + 1.0f;
    camera.lookAtSmoother.target = head + radius * u;
    camera.lookAtSmoother.k = wobble ? kWobbleLookAt : 1.0;
    camera.eyeSmoother.target = head - camera.zoom * radius * u;
    camera.eyeSmoother.k = wobble ? kWobbleEye : 1.0;
}

void Recentre(Camera& camera, const Player& player)
{
    // Must run after AimSmoothers, whose look-at target and k it replaces. The eye target is
    // already set by then, so the zoom reset reaches it in the next update, while the field of
    // view counts in this one.
    camera.lookAtSmoother.target = Translation(*player.entity);
    camera.zoom = 1.0f;
    camera.fovFactor = 1.0f;
    camera.lookAtSmoother.k = kRecentreLookAt;
}

// The closest hit along a ray, the body it starts in left out.
struct ClosestHitOutside : btCollisionWorld::ClosestRayResultCallback {
    ClosestHitOutside(const btVector3& from, const btVector3& to, const btCollisionObject* start)
        : ClosestRayResultCallback(from, to), startBody(start)
    {
        m_collisionFilterGroup = 1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // The proxy's client object is the collision object itself, so comparing pointers is
        // enough to skip the start body.
        return proxy->m_clientObject != startBody && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* startBody;
};

// The eye pulled in front of whatever lies between the head and the eye. The
// ray starts at the head, inside the target's own body (which it ignores),
// so no other body's face can be its start: a player touching a wall still
// sees the wall from its own side.
Float3 UnobstructedEye(btCollisionWorld& collisionWorld, const Entity& target, Float3 head, Float3 eye)
{
    Float3 n;
    if (!TryNormalize(eye - head, n))
        return eye;
    const btVector3 from = ToBt(head);
    const btVector3 to = ToBt(eye);
    ClosestHitOutside hit(from, to, target.body.get());
    collisionWorld.rayTest(from, to, hit);
    if (!hit.hasHit())
        return eye;
    const Float3 wall = ToFloat3(hit.m_hitPointWorld);
    // A gap before the obstacle, but never back past the head.
    const float distance = Length(wall - head);
    // A hit 3 m away puts the eye at 2.9 m; one 0.05 m away would give a negative distance, so the
    // eye stays at the head.
    return head + std::max(distance - kObstructionGap, 0.0f) * n;
}

} // namespace

void UpdatePlayer(WorldState& world, const PlayerCommand& command)
{
    Player& player = world.player;
    const float speed = (command.sprint ? 8.0f : 4.0f) * player.walkSpeed;
    const Float3 m = MovementVector(player, command, world.camera.yaw);
    CheckGround(player, world.contactMaps);
    CourseState& course = world.course;
    if (course.throwGiven && player.inAir) { // the jump pad's throw has taken
        course.throwPending.reset();
        course.throwGiven = false;
    }
    MovePlayer(player, speed, m);
    if (player.controlEnabled && command.jump && !player.inAir)
        Jump(player);
    if (course.throwPending) { // after the movement, as a jump is
        btRigidBody& body = *player.entity->body;
        body.setLinearVelocity(*course.throwPending);
        body.activate(true);
        player.inAir = true;
        course.throwGiven = true;
    }
}

void CheckGround(Player& player, const ContactMaps& contactMaps)
{
    // Cleared first, so a player who has left a platform does not go on moving or turning with it.
    player.groundVelocity = {};
    player.groundSpin = {};
    btRigidBody& body = *player.entity->body;
    const auto& manifolds = contactMaps.ManifoldsOf(&body);
    player.inAir = true;
    bool supported = false;
    for (size_t i = 0; i < manifolds.size() && !supported; ++i) {
        const btPersistentManifold& manifold = *manifolds[i];
        for (int p = 0; p < manifold.getNumContacts() && !supported; ++p) {
            // One contact within the angle is enough and ends both loops: a 30 degree slope
            // supports the player, a 40 degree one does not.
            supported = AngleFromVertical(manifold.getContactPoint(p).m_normalWorldOnB) <= kSupportAngle;
            if (supported)
                TakeSupport(player, *manifold.getBody1());
        }
    }
    player.inAir = !supported;
    body.setAngularVelocity(btVector3(0, 0, 0));
}

void MovePlayer(Player& player, float speed, Float3 d)
{
    btRigidBody& body = *player.entity->body;
    const float turnRate = TurnRate(body, speed, d);
    float gain = kGroundTurnGain;
    if (!player.inAir) {
        // Replaces the whole velocity, the vertical part included, so releasing the controls stops
        // the player relative to the support at once.
        body.setLinearVelocity(ToBt(speed * d + player.groundVelocity));
    } else {
        body.applyCentralForce(ToBt(kAirForce * d));
        gain = kAirTurnGain;
    }
    const Float3& spin = player.groundSpin;
    // The rate is proportional to the angle still to turn, so the body eases into its heading: 0.5
    // rad off gives 5 rad/s on the ground and 1.5 in the air.
    body.setAngularVelocity(btVector3(spin.x, turnRate * gain + spin.y, spin.z));
}

void UpdateCamera(WorldState& world, Transforms& transforms, const Settings& settings, const PlayerCommand& command,
                  double dt)
{
    Camera& camera = world.camera;
    if (camera.controlEnabled)
        Look(camera, command);
    ApplyLimits(camera);

    const Float3 head = Translation(CameraTarget(world)) + Float3{0, kHeadHeight, 0};
    AimSmoothers(camera, head, settings.CameraWobble);
    if (command.recentre)
        Recentre(camera, world.player);
    SmoothToward(camera.eyeSmoother, dt);
    SmoothToward(camera.lookAtSmoother, dt);

    // With the eye on the look-at point there is no direction: the previous
    // heading and view stay.
    Float3 view;
    if (!TryNormalize(camera.lookAtSmoother.current - camera.eyeSmoother.current, view))
        return;
    camera.yaw = std::atan2(view.z, view.x);
    const Float3 eye = UnobstructedEye(*world.dynamicsWorld->world, CameraTarget(world), head, camera.eyeSmoother.current);
    Float3 direction;
    if (TryNormalize(camera.lookAtSmoother.current - eye, direction))
        transforms.ViewMatrix = LookTo(eye, direction, {0, 1, 0});
    if (settings.aspectRatio > 0.0f)
        transforms.ProjectionMatrix = PerspectiveFov(camera.fovFactor * kPi / 4.0f, settings.aspectRatio, kNearZ, kFarZ);
}

Float3 CameraFocus(const WorldState& world)
{
    return world.entityList.empty() ? Float3{} : Translation(CameraTarget(world));
}

void SmoothToward(Smoother& smoother, double dt)
{
    // The share of distance left is (1 - k)^(dt / k). Shares of successive steps multiply, so two
    // half steps end where one full step does. With k = 1 any positive dt gives a factor of 1, a
    // jump to the target, and dt = 0 moves nothing.
    const double factor = 1.0 - std::pow(1.0 - smoother.k, dt / smoother.k);
    const auto f = static_cast<float>(factor);
    smoother.current = smoother.current + f * (smoother.target - smoother.current);
}

void SeedCameraSmoothers(Camera& camera)
{
    // Only targets and rates are set here; the current points move when SmoothToward next runs
    // with a positive dt.
    camera.eyeSmoother.target = {0, 0, -1}; // where the starting view's eye stands
    camera.lookAtSmoother.target = {0, 0, 0};
    camera.eyeSmoother.k = 1.0;
    camera.lookAtSmoother.k = 1.0;
}
