// Course: volumes found through a grid, what each does on entry, the fall
// and the way back.
#include "world/Course.h"

#include "world/Crowding.h"
#include "world/Entity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Runs a course over a map's volumes: each update compares the volumes the player's bounding box
// touches now with those touched in the update before, and acts on the newly entered ones.
// StartCourse has to come first, since it sizes the taken flags and builds the grid that
// UpdateCourse relies on; RestartCourse then resets only the run. Volumes are named throughout by
// their index in the map's list, so flags, grid and touch lists hold for that list alone. Outcomes
// are left as events and a pending throw in CourseState, while falls and teleports move the player
// at once.
constexpr float kCellSize = 8.0f; // metres of a grid cell's side
// A volume over more cells than this is looked at in every update instead.
constexpr int64_t kMaxCellsPerVolume = 64;

int64_t CellOf(float coordinate)
{
    // Floor rather than a plain cast, which rounds toward zero and would merge the cells on both
    // sides of it: -0.5 gives cell -1, 7.9 cell 0 and 8.0 cell 1.
    return static_cast<int64_t>(std::floor(coordinate / kCellSize));
}

uint64_t CellKey(int64_t x, int64_t z)
{
    // z is masked to its low 32 bits because a negative z, widened to 64 bits, would flip the bits
    // that hold x. Cell (1, -1) gives 0x00000001FFFFFFFF.
    return (static_cast<uint64_t>(x) << 32) ^ (static_cast<uint64_t>(z) & 0xFFFFFFFFu);
}

bool Touches(const CourseVolume& volume, const btVector3& min, const btVector3& max)
{
    // One separated axis is enough to rule out contact. The comparisons are strict, so boxes that
    // merely share a face count as touching.
    for (int axis = 0; axis < 3; ++axis)
        if (min[axis] > volume.centre[axis] + volume.halfExtents[axis] ||
            max[axis] < volume.centre[axis] - volume.halfExtents[axis])
            return false;
    return true;
}

// The player stopped and put at `to`, as if it had just been placed there.
void PlacePlayer(Player& player, const btTransform& to)
{
    Entity& entity = *player.entity;
    btRigidBody& body = *entity.body;
    const btVector3 still(0, 0, 0);
    // Forces gathered before the move would otherwise still push the body in the next step.
    body.clearForces();
    body.setLinearVelocity(still);
    body.setAngularVelocity(still);
    body.setInterpolationLinearVelocity(still);
    body.setInterpolationAngularVelocity(still);
    body.setWorldTransform(to);
    // Bullet keeps a separate interpolation transform for the motion state it reports between
    // fixed steps; left at the old place, it could show the player there after the move.
    body.setInterpolationWorldTransform(to);
    entity.motionState->setWorldTransform(to);
    // A sleeping body is not simulated, so it would hang at the new place without falling.
    body.activate(true);
    entity.UpdateBounds();
    player.groundVelocity = {};
    player.groundSpin = {};
}

// The volume of the checkpoint numbered `number` (from 1) among the map's
// checkpoints.
const CourseVolume* Checkpoint(const WorldMap& map, int32_t number)
{
    // Counting starts at 1, so number 0, no checkpoint reached yet, matches nothing and gives
    // null.
    int32_t seen = 0;
    for (const CourseVolume& volume : map.volumes)
        if (volume.kind == VolumeKind::Checkpoint && ++seen == number)
            return &volume;
    return nullptr;
}

// The inverse of Checkpoint: counts the checkpoints up to and including `index`. With pickup,
// checkpoint, goal, checkpoint, index 3 gives 2. `index` must be a valid index of a volume.
int32_t CheckpointNumber(const WorldMap& map, uint32_t index)
{
    return static_cast<int32_t>(std::count_if(map.volumes.begin(), map.volumes.begin() + index + 1,
                                              [](const CourseVolume& v) { return v.kind == VolumeKind::Checkpoint; }));
}

bool Contains(const std::vector<uint32_t>& sorted, uint32_t index)
{
    return std::binary_search(sorted.begin(), sorted.end(), index);
}

// What a volume the player has just entered does.
void Enter(CourseState& course, Player& player, Camera& camera, const WorldMap& map, uint32_t index)
{
    const CourseVolume& volume = map.volumes[index];
    btRigidBody& body = *player.entity->body;
    switch (volume.kind) {
    case VolumeKind::Checkpoint:
        // Any other number replaces the current one, a lower one too: entering checkpoint 1 after
        // 2 makes 1 the place to return to.
        if (const int32_t number = CheckpointNumber(map, index); number != course.checkpoint) {
            course.checkpoint = number;
            course.events.push_back({CourseEventKind::Reached, number});
        }
        break;
    case VolumeKind::Pickup:
        // The flag lasts until the run restarts, so walking through the same pickup again neither
        // counts nor reports.
        if (course.taken[index] == 0) {
            course.taken[index] = 1;
            ++course.pickupsTaken;
            course.events.push_back({CourseEventKind::PickedUp, course.pickupsTaken, course.pickups});
        }
        break;
    case VolumeKind::Goal: {
        // A negative need stands for all the map's pickups: with 5 on the map and 4 taken, the
        // goal reports 4 of 5 and the run goes on.
        const int32_t needs = volume.needs < 0 ? course.pickups : volume.needs;
        if (course.finished)
            break;
        if (course.pickupsTaken < needs) {
            course.events.push_back({CourseEventKind::GoalNeeds, course.pickupsTaken, needs});
            break;
        }
        course.finished = true;
        course.events.push_back({CourseEventKind::Finished, course.pickupsTaken, course.pickups, course.runSeconds});
        break;
    }
    case VolumeKind::JumpPad:
        // Only recorded here; the body's velocity is left alone. A later pad replaces a throw
        // still pending.
        course.throwPending = volume.vector;
        course.throwGiven = false;
        course.events.push_back({CourseEventKind::Thrown});
        break;
    case VolumeKind::Message: // shown while touched (ShownMessage)
        break;
    case VolumeKind::Teleport: {
        // Without a heading the player keeps the rotation it arrived with.
        btQuaternion turn = body.getWorldTransform().getRotation();
        if (volume.heading) {
            const float heading = *volume.heading * std::numbers::pi_v<float> / 180.0f;
            turn.setRotation(btVector3(0, 1, 0), heading);
            camera.azimuth = std::numbers::pi_v<float> / 2.0f - heading; // looking the way the player faces
        }
        PlacePlayer(player, btTransform(turn, volume.vector));
        course.events.push_back({CourseEventKind::Teleported});
        break;
    }
    }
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
        // Half extents of 30 m around the origin span cells -4 to 3 each way, 64 in all, and are
        // listed; 33 m spans -5 to 4, 100 cells, and goes to the wide list.
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerVolume) {
            wide.push_back(i);
            continue;
        }
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t z = z0; z <= z1; ++z)
                cells[CellKey(x, z)].push_back(i);
    }
}

void VolumeGrid::Touching(const std::vector<CourseVolume>& volumes, const btVector3& min, const btVector3& max,
                          std::vector<uint32_t>& inside) const
{
    inside.clear();
    // A box wider than the grid's listing is worth looks at the wide ones only
    // (a player is small; this keeps a hostile box from walking every cell).
    const int64_t x0 = CellOf(min.x()), x1 = CellOf(max.x()), z0 = CellOf(min.z()), z1 = CellOf(max.z());
    if ((x1 - x0 + 1) * (z1 - z0 + 1) <= kMaxCellsPerVolume) {
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t z = z0; z <= z1; ++z)
                if (const auto cell = cells.find(CellKey(x, z)); cell != cells.end())
                    for (const uint32_t i : cell->second)
                        if (Touches(volumes[i], min, max))
                            inside.push_back(i);
    }
    for (const uint32_t i : wide)
        if (Touches(volumes[i], min, max))
            inside.push_back(i);
    // The order matters twice: unique drops only adjacent duplicates, and Contains searches this
    // list by halves in the next update. It also makes volumes take effect in map order.
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end()); // listed in several cells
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
        // The first object sets the value outright, so a map whose lowest bottom is 5 yields 5 and
        // not the initial 0, which serves only a map without objects.
        lowest = any ? std::min(lowest, bottom) : bottom;
        any = true;
    }
    return lowest - kDefaultFallDepth;
}

void StartCourse(CourseState& course, const WorldMap& map)
{
    course.fallHeight = FallHeightOf(map);
    course.taken.assign(map.volumes.size(), 0);
    course.pickups = static_cast<int32_t>(
        std::count_if(map.volumes.begin(), map.volumes.end(), [](const CourseVolume& v) { return v.kind == VolumeKind::Pickup; }));
    course.hasGoal = std::any_of(map.volumes.begin(), map.volumes.end(),
                                 [](const CourseVolume& v) { return v.kind == VolumeKind::Goal; });
    course.grid.Build(map.volumes);
    // Comes after the flags are sized, because RestartCourse refills them without changing their
    // number.
    RestartCourse(course);
}

const CourseVolume* ShownMessage(const CourseState& course, const WorldMap& map)
{
    // After an update this list holds what the player touches now, in ascending order, so of
    // several messages the first in the map wins.
    for (const uint32_t index : course.insideBefore)
        if (index < map.volumes.size() && map.volumes[index].kind == VolumeKind::Message)
            return &map.volumes[index];
    return nullptr;
}

// Resets the run but keeps what was derived from the map: fall height, pickup total, goal flag and
// grid. It does not move the player.
void RestartCourse(CourseState& course)
{
    course.checkpoint = 0;
    std::fill(course.taken.begin(), course.taken.end(), 0);
    course.pickupsTaken = 0;
    course.runSeconds = 0.0;
    course.finished = false;
    course.insideBefore.clear();
    course.throwPending.reset();
    course.throwGiven = false;
    course.events.clear();
}

void UpdateCourse(CourseState& course, Player& player, Camera& camera, const WorldMap& map, double dt)
{
    // Events last for one update, so they must be read before the next call.
    course.events.clear();
    // Added before the goal is checked, so the finishing time includes this update.
    if (!course.finished)
        course.runSeconds += dt;
    const btTransform& body = player.entity->body->getWorldTransform();
    if (body.getOrigin().y() < course.fallHeight) {
        const CourseVolume* checkpoint = Checkpoint(map, course.checkpoint);
        // Back at a checkpoint the player keeps its current rotation; with none reached it gets
        // its whole start transform. Pickups and the clock are untouched.
        PlacePlayer(player, checkpoint != nullptr ? btTransform(body.getBasis(), checkpoint->centre)
                                                  : player.entity->startTransform);
        course.events.push_back({CourseEventKind::Fell, course.checkpoint});
        // Whatever the player lands in counts as newly entered in the next update. Its own
        // checkpoint stays silent, as the number has not changed.
        course.insideBefore.clear();
        course.throwPending.reset();
        course.throwGiven = false;
        return;
    }
    btVector3 min, max;
    player.entity->body->getAabb(min, max);
    course.grid.Touching(map.volumes, min, max, course.inside);
    for (const uint32_t index : course.inside) {
        // Volumes act on entry only: a jump pad throws again only after an update in which the
        // player did not touch it, or after a fall.
        if (Contains(course.insideBefore, index))
            continue;
        Enter(course, player, camera, map, index);
        if (map.volumes[index].kind == VolumeKind::Teleport)
            break; // elsewhere now: what else it stood in is left behind
    }
    // Swapping keeps the storage of both lists; the old one is emptied by the next Touching.
    course.insideBefore.swap(course.inside);
}
