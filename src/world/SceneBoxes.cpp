// SceneBoxes: the entity list as boxes for the world pass.
#include "world/SceneBoxes.h"

#include "world/Entity.h"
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

void AddCourseMarkers(const WorldMap& map, SceneBoxList& boxes)
{
    constexpr float kMarkerHalfHeight = 0.01f;
    constexpr Rgba kCheckpointColor{0.3f, 1.4f, 0.4f, 1.0f};
    for (const CourseVolume& volume : map.checkpoints) {
        const btVector3& c = volume.centre;
        const btVector3& h = volume.halfExtents;
        boxes.push_back({Translation(c.x(), c.y() - h.y() + kMarkerHalfHeight, c.z()), {h.x(), kMarkerHalfHeight, h.z()},
                         volume.colour.value_or(kCheckpointColor)});
    }
}

Matrix4x4 CharacterPlacement(const Entity& player)
{
    return Multiply(player.GetWorldMatrix(), Translation(0, -player.dimensions.y(), 0));
}
