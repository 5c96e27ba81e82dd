// SceneBoxes: the entity list as boxes for the world pass.
#include "world/SceneBoxes.h"

#include "world/Entity.h"
#include "world/Course.h"
#include "world/MapObject.h"

namespace {

constexpr Rgba kPlatformColor{2, 1, 1, 1};
constexpr Rgba kActiveColor{0.9f, 1.1f, 2.0f, 1.0f};
constexpr Rgba kSleepyColor{1, 0, 0, 1};

Rgba EntityColor(const Entity& entity)
{
    if (entity.colour)
        return *entity.colour;
    if (entity.kind == EntityKind::Wall)
        return kWhite;
    if (entity.kind == EntityKind::Platform)
        return kPlatformColor;
    switch (entity.body->getActivationState()) {
    case ACTIVE_TAG: return kActiveColor;
    case WANTS_DEACTIVATION: return kSleepyColor;
    default: return kWhite;
    }
}

// The half extents of the box drawn for the shape: a sphere's and a
// capsule's bounds; a box's, a cylinder's and a plane's own dimensions.
Float3 DrawnHalfExtents(const Entity& entity)
{
    const btVector3& d = entity.dimensions;
    switch (entity.shapeType) {
    case ShapeType::Sphere: return {d.x(), d.x(), d.x()};
    case ShapeType::Capsule: return {d.x(), d.x() + d.y() / 2, d.x()};
    default: return {d.x(), d.y(), d.z()};
    }
}

} // namespace

void CollectSceneBoxes(const EntityList& entities, SceneBoxList& boxes)
{
    boxes.clear();
    for (const Entity* entity : entities) {
        if (entity->kind == EntityKind::Player)
            continue;
        boxes.push_back({entity->GetWorldMatrix(), DrawnHalfExtents(*entity), EntityColor(*entity)});
    }
}

void AddCourseMarkers(const WorldMap& map, const CourseState& course, SceneBoxList& boxes)
{
    constexpr float kMarkerHalfHeight = 0.01f;
    constexpr Rgba kMarkerColors[] = {
        {0.3f, 1.4f, 0.4f, 1.0f}, // checkpoint
        {2.0f, 1.6f, 0.2f, 1.0f}, // pickup
        {1.8f, 1.8f, 1.8f, 1.0f}, // goal
        {2.0f, 0.9f, 0.2f, 1.0f}, // jump pad
        {1.2f, 0.4f, 2.0f, 1.0f}, // teleporter
        {0.4f, 0.8f, 2.0f, 1.0f}, // message, when the map asks for a mark
    };
    for (size_t i = 0; i < map.volumes.size(); ++i) {
        const CourseVolume& volume = map.volumes[i];
        if ((i < course.taken.size() && course.taken[i] != 0) || (volume.kind == VolumeKind::Message && !volume.colour))
            continue; // taken, or a message without a colour of its own: unseen
        const btVector3& c = volume.centre;
        const btVector3& h = volume.halfExtents;
        const Rgba colour = volume.colour.value_or(kMarkerColors[static_cast<size_t>(volume.kind)]);
        if (volume.kind == VolumeKind::Pickup) // the thing itself
            boxes.push_back({Translation(c.x(), c.y(), c.z()), {h.x(), h.y(), h.z()}, colour});
        else // a mark on the floor of the volume
            boxes.push_back({Translation(c.x(), c.y() - h.y() + kMarkerHalfHeight, c.z()), {h.x(), kMarkerHalfHeight, h.z()},
                             colour});
    }
}

Matrix4x4 CharacterPlacement(const Entity& player)
{
    return Multiply(player.GetWorldMatrix(), Translation(0, -player.dimensions.y(), 0));
}
