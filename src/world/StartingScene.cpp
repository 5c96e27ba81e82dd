// StartingScene: the built-in scene.
#include "world/StartingScene.h"

#include "core/StartMap.h"
#include "world/WorldMap.h"

namespace {

// Half sizes, so a platform is 0.9 m square and 0.3 m thick; StaticBox hands them on unchanged as
// the box's dimensions.
const btVector3 kPlatformHalfExtents(0.45f, 0.15f, 0.45f);

MapObject StaticBox(EntityKind kind, const btVector3& halfExtents, const btVector3& position)
{
    MapObject box;
    box.kind = kind;
    box.dimensions = halfExtents;
    box.start = btTransform(btQuaternion::getIdentity(), position);
    return box;
}

// Gives a box the motion that AnimatePlatforms drives, with a period of 4 seconds and no phase. A
// Turn is placed from `centre` and `axis` alone, while a Slide stands at centre + axis * amplitude
// * sin(angle).
MapObject PlatformObject(const btVector3& position, MotionKind kind, const btVector3& axis, const btVector3& centre,
                   float amplitude)
{
    MapObject platform = StaticBox(EntityKind::Platform, kPlatformHalfExtents, position);
    platform.motion = {kind, axis, centre, amplitude, 4.0, 0.0};
    return platform;
}

MapObject Cube(const btVector3& position)
{
    MapObject cube;
    cube.mass = 10.0f;
    cube.start = btTransform(btQuaternion::getIdentity(), position);
    return cube;
}

} // namespace

WorldMap BuiltinStartMap()
{
    const btVector3 up(0, 1, 0);
    // The list order becomes the entity order, and IsPlayable wants exactly one player in it. The
    // negative amplitude sends the upright slide down first: a quarter period in, its height is 1
    // - 0.5 = 0.5.
    return {kStartMapName,
            {GroundObject(0.0f), PlayerObject(btVector3(1, 0.3f, -1)),
             StaticBox(EntityKind::Wall, btVector3(0.3f, 2.0f, 5.0f), btVector3(-3, 1, -1)),
             PlatformObject(btVector3(0, 0.5f, 0), MotionKind::Turn, up, btVector3(0, 0.5f, 0), 1.0f),
             PlatformObject(btVector3(3, 1, 0), MotionKind::Slide, btVector3(0, 0, 1), btVector3(3, 1, 0), 1.0f),
             PlatformObject(btVector3(3, 2, 2), MotionKind::Slide, up, btVector3(3, 1, 2), -0.5f),
             Cube(btVector3(0, 6, 0)), Cube(btVector3(0, 40, 0)), Cube(btVector3(0, 80, 0)), Cube(btVector3(3, 4, 2))}};
}
