// SceneBoxes: the entity list as boxes for the world pass.
#include "world/SceneBoxes.h"

#include "world/Entity.h"

namespace {

constexpr Rgba kPlatformColor{2, 1, 1, 1};
constexpr Rgba kActiveColor{0.9f, 1.1f, 2.0f, 1.0f};
constexpr Rgba kSleepyColor{1, 0, 0, 1};

Rgba EntityColor(const Entity& entity)
{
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

} // namespace

void CollectSceneBoxes(const EntityList& entities, SceneBoxList& boxes)
{
    boxes.clear();
    for (const Entity* entity : entities) {
        if (entity->kind == EntityKind::Player)
            continue;
        const btVector3& d = entity->dimensions;
        boxes.push_back({entity->GetWorldMatrix(), {d.x(), d.y(), d.z()}, EntityColor(*entity)});
    }
}

Matrix4x4 CharacterPlacement(const Entity& player)
{
    return Multiply(player.GetWorldMatrix(), Translation(0, -player.dimensions.y(), 0));
}
