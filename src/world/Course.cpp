// Course: checkpoints found through a grid, the fall and the way back.
#include "world/Course.h"

#include "world/Crowding.h"
#include "world/Entity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCellSize = 8.0f; // metres of a grid cell's side
// A volume over more cells than this is looked at in every update instead.
constexpr int64_t kMaxCellsPerVolume = 64;

int64_t CellOf(float coordinate)
{
    return static_cast<int64_t>(std::floor(coordinate / kCellSize));
}

uint64_t CellKey(int64_t x, int64_t z)
{
    return (static_cast<uint64_t>(x) << 32) ^ (static_cast<uint64_t>(z) & 0xFFFFFFFFu);
}

bool Holds(const CourseVolume& volume, const btVector3& point)
{
    const btVector3 offset = point - volume.centre;
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(offset[axis]) > volume.halfExtents[axis])
            return false;
    return true;
}

// The player stopped and put at `to`, as if it had just been placed there.
void ReturnPlayer(Player& player, const btTransform& to)
{
    Entity& entity = *player.entity;
    btRigidBody& body = *entity.body;
    body.clearForces();
    const btVector3 still(0, 0, 0);
    body.setLinearVelocity(still);
    body.setAngularVelocity(still);
    body.setInterpolationLinearVelocity(still);
    body.setInterpolationAngularVelocity(still);
    body.setWorldTransform(to);
    body.setInterpolationWorldTransform(to);
    entity.motionState->setWorldTransform(to);
    body.activate(true);
    entity.UpdateBounds();
    player.groundVelocity = {};
    player.groundSpin = {};
}

} // namespace

void VolumeGrid::Build(const std::vector<CourseVolume>& volumes)
{
    cells.clear();
    wide.clear();
    for (uint32_t i = 0; i < volumes.size(); ++i) {
        const CourseVolume& v = volumes[i];
        const int64_t x0 = CellOf(v.centre.x() - v.halfExtents.x()), x1 = CellOf(v.centre.x() + v.halfExtents.x());
        const int64_t z0 = CellOf(v.centre.z() - v.halfExtents.z()), z1 = CellOf(v.centre.z() + v.halfExtents.z());
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerVolume) {
            wide.push_back(i);
            continue;
        }
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t z = z0; z <= z1; ++z)
                cells[CellKey(x, z)].push_back(i);
    }
}

void VolumeGrid::Holding(const std::vector<CourseVolume>& volumes, const btVector3& point,
                         std::vector<uint32_t>& inside) const
{
    inside.clear();
    if (const auto cell = cells.find(CellKey(CellOf(point.x()), CellOf(point.z()))); cell != cells.end())
        for (const uint32_t i : cell->second)
            if (Holds(volumes[i], point))
                inside.push_back(i);
    for (const uint32_t i : wide)
        if (Holds(volumes[i], point))
            inside.push_back(i);
    std::sort(inside.begin(), inside.end());
}

float FallHeightOf(const WorldMap& map)
{
    if (map.fall)
        return *map.fall;
    float lowest = 0.0f;
    bool any = false;
    for (const MapObject& object : map.objects) {
        // A ground plane has no bottom: its surface is the ground's height.
        const float bottom = object.shape == ShapeType::Plane ? object.start.getOrigin().y() + 1.0f
                                                              : StartBoundsOf(object).min.y();
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    return lowest - kDefaultFallDepth;
}

void StartCourse(CourseState& course, const WorldMap& map)
{
    course.fallHeight = FallHeightOf(map);
    course.checkpoint = 0;
    course.grid.Build(map.checkpoints);
}

CourseEvent UpdateCourse(CourseState& course, Player& player, const WorldMap& map)
{
    const btTransform& body = player.entity->body->getWorldTransform();
    if (body.getOrigin().y() < course.fallHeight) {
        const btTransform back = course.checkpoint == 0
                                     ? player.entity->startTransform
                                     : btTransform(body.getBasis(), map.checkpoints[static_cast<size_t>(course.checkpoint - 1)].centre);
        ReturnPlayer(player, back);
        return {CourseEventKind::Fell, course.checkpoint};
    }
    course.grid.Holding(map.checkpoints, body.getOrigin(), course.inside);
    for (const uint32_t i : course.inside) {
        const auto number = static_cast<int32_t>(i + 1);
        if (number != course.checkpoint) {
            course.checkpoint = number;
            return {CourseEventKind::Reached, number};
        }
    }
    return {};
}
