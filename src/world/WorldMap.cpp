// WorldMap: map objects made into entities, and the platforms' motion.
#include "world/WorldMap.h"

#include "world/PhysicsWorld.h"
#include "world/Simulation.h"
#include "world/WorldState.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPlayerMass = 100.0f;
// Bodies join the broadphase's tree one by one, each beside the nearest, and
// a map's rows of objects make the tree ever deeper: from this many objects
// on it is rebuilt balanced each time the count doubles, which keeps the
// build near n log n (50,000 cubes in rows took 0.7-0.9 s, 25,000 0.25 s).
constexpr size_t kFirstTreeRebuild = 4096;
const btVector3 kPlayerHalfExtents(0.1f, 0.3f, 0.1f);

bool IsIdentity(const btMatrix3x3& basis)
{
    // An exact comparison without tolerance: a basis off by one rounding step counts as rotated.
    return basis == btMatrix3x3::getIdentity();
}

// The rotation by `angle` about the unit `axis`: row i is where the axis
// turns the i-th unit vector. The three main axes take the exact rotations.
Matrix4x4 AxisRotation(const btVector3& axis, float angle)
{
    // Only exact matches leave early; an axis such as (0, 0, -1) goes through the general formula
    // below.
    if (axis == btVector3(1, 0, 0))
        return RotationX(angle);
    if (axis == btVector3(0, 1, 0))
        return RotationY(angle);
    if (axis == btVector3(0, 0, 1))
        return RotationZ(angle);
    const btScalar c = std::cos(angle), s = std::sin(angle);
    Matrix4x4 matrix = Matrix4x4::Identity();
    for (int i = 0; i < 3; ++i) {
        btVector3 unit(0, 0, 0);
        unit[i] = 1;
        // Rodrigues' formula, which needs a unit axis. For axis (0, 0, -1) and a quarter turn, c
        // is 0 and s is 1, so the x unit vector becomes (0, -1, 0), which is row 0.
        const btVector3 turned = unit * c + axis.cross(unit) * s + axis * (axis[i] * (1 - c));
        for (int j = 0; j < 3; ++j)
            matrix.m[i][j] = turned[j];
    }
    return matrix;
}

// The platform's transform `angle` radians into its motion.
Matrix4x4 PlatformPlacement(const Entity& entity, const PlatformMotion& motion, float angle)
{
    const btMatrix3x3& basis = entity.startTransform.getBasis();
    // Only the start rotation is used; the position comes from the motion's centre in both
    // branches.
    Matrix4x4 rotation = ToMatrix(btTransform(basis));
    if (motion.kind == MotionKind::Turn) {
        const Matrix4x4 turn = AxisRotation(motion.axis, angle);
        const Matrix4x4 turned = IsIdentity(basis) ? turn : Multiply(turn, rotation);
        // The move to the centre comes after the turn, so the platform spins in place instead of
        // circling the world's origin. Amplitude plays no part in a turn.
        return Multiply(turned, Translation(motion.centre.x(), motion.centre.y(), motion.centre.z()));
    }
    // With amplitude 1 the offset is 0 at angle 0, 1 after a quarter period and -1 after three
    // quarters; a negative amplitude swaps the two ends.
    const float offset = motion.amplitude * std::sin(angle);
    for (int i = 0; i < 3; ++i)
        rotation.m[3][i] = motion.centre[i] + motion.axis[i] * offset;
    return rotation;
}

} // namespace

MapObject PlayerObject(const btVector3& position)
{
    MapObject player;
    player.kind = EntityKind::Player;
    player.shape = ShapeType::Cylinder;
    player.dimensions = kPlayerHalfExtents;
    player.mass = kPlayerMass;
    player.start = btTransform(btQuaternion::getIdentity(), position);
    return player;
}

MapObject GroundObject(float height)
{
    // The plane's constant is 1: its surface lies one metre above its origin.
    MapObject ground;
    ground.kind = EntityKind::Ground;
    ground.shape = ShapeType::Plane;
    ground.dimensions = btVector3(0, 1, 0);
    // For height 0 the origin goes to y = -1, which puts the surface at 0.
    ground.start = btTransform(btQuaternion::getIdentity(), btVector3(0, height - 1.0f, 0));
    return ground;
}

bool IsPlayable(const WorldMap& map)
{
    const auto players = std::count_if(map.objects.begin(), map.objects.end(),
                                       [](const MapObject& object) { return object.kind == EntityKind::Player; });
    // An empty map fails, having no player. BuildMap does not check this itself.
    return players == 1 && map.objects.size() <= kMaxMapObjects;
}

Entity* AddMapObject(WorldState& world, const MapObject& object)
{
    // The physics world owns the entity; the pointer returned here and those in the list and the
    // player are borrowed, and end with that world.
    Entity* entity = AddEntity(world, CreateEntity(object.kind, object.shape, object.mass, object.dimensions, object.start,
                                                   world.dynamicsWorld->world.get()));
    if (entity == nullptr)
        return nullptr;
    entity->colour = object.colour;
    if (object.startsAsleep) {
        entity->startsAsleep = true;
        entity->StartActivity();
    }
    // Read before AddCameraSphere can lengthen the list, so it still means this object.
    const size_t index = world.entityList.size() - 1;
    if (object.kind == EntityKind::Player) {
        world.player.entity = entity;
        world.cameraTargetIndex = static_cast<int>(index);
        AddCameraSphere(world);
    } else if (object.kind == EntityKind::Platform) {
        // Platforms refer to their entity by list position, so removing or reordering earlier
        // entries would make them drive the wrong one.
        world.platforms.push_back({index, object.motion, 0.0});
    }
    return entity;
}

void BuildMap(WorldState& world, WorldMap map)
{
    world.entityList.reserve(map.objects.size());
    for (size_t i = 0; i < map.objects.size(); ++i) {
        AddMapObject(world, map.objects[i]);
        if (i + 1 >= kFirstTreeRebuild && std::has_single_bit(i + 1))
            world.dynamicsWorld->broadphase->m_sets[0].optimizeIncremental(static_cast<int>(i + 1));
    }
    world.map = std::move(map);
    StartCourse(world.course, world.map);
}

void AnimatePlatforms(WorldState& world, double dt)
{
    for (MovingPlatform& platform : world.platforms) {
        // A full period is 2 pi of clock; it starts over at 0.
        platform.clock += dt * (2.0 * std::numbers::pi / platform.motion.period);
        if (platform.clock >= 2.0 * std::numbers::pi)
            platform.clock = 0.0;
        // The phase shifts the angle but stays out of the clock, so the wrap is the same for each
        // phase. The clock adds up in double and is narrowed only here.
        const auto angle = static_cast<float>(platform.clock + platform.motion.phase);
        Entity& entity = *world.entityList[platform.entityIndex];
        // Computed afresh from the clock, the start rotation and the centre, so placement errors
        // do not build up from step to step.
        entity.SetTransform(PlatformPlacement(entity, platform.motion, angle));
    }
}
