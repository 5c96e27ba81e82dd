// WorldSaving: capture, restore, and the save files.
#include "maps/WorldSaving.h"

#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "world/ContactMaps.h"
#include "world/PhysicsWorld.h"
#include "world/ReplaceWorld.h"
#include "world/WorldState.h"

#include <filesystem>

namespace {

// Copies from Bullet what SetState later writes back, field for field, so a field added to one
// needs its twin in the other.
BodyState StateOf(const Entity& entity)
{
    const btRigidBody& body = *entity.body;
    BodyState state;
    state.transform = body.getWorldTransform();
    state.interpolation = body.getInterpolationWorldTransform();
    state.shown = entity.motionState->m_graphicsWorldTrans;
    state.linearVelocity = body.getLinearVelocity();
    state.angularVelocity = body.getAngularVelocity();
    state.interpolationLinearVelocity = body.getInterpolationLinearVelocity();
    state.interpolationAngularVelocity = body.getInterpolationAngularVelocity();
    state.activationState = body.getActivationState();
    state.deactivationTime = body.getDeactivationTime();
    // A body with no broadphase proxy keeps BodyState's zero bounds.
    if (const btBroadphaseProxy* proxy = body.getBroadphaseHandle()) {
        state.boundsMin = proxy->m_aabbMin;
        state.boundsMax = proxy->m_aabbMax;
    }
    return state;
}

// The counterpart of StateOf. It expects a body already in the world, since the last step goes
// through its broadphase handle.
void SetState(Entity& entity, const BodyState& state)
{
    btRigidBody& body = *entity.body;
    body.setWorldTransform(state.transform);
    body.setInterpolationWorldTransform(state.interpolation);
    entity.motionState->m_graphicsWorldTrans = state.shown;
    body.setLinearVelocity(state.linearVelocity);
    body.setAngularVelocity(state.angularVelocity);
    body.setInterpolationLinearVelocity(state.interpolationLinearVelocity);
    body.setInterpolationAngularVelocity(state.interpolationAngularVelocity);
    // Bullet's setActivationState ignores the change when the body's state is DISABLE_DEACTIVATION
    // or DISABLE_SIMULATION; the forced form sets it whatever the state was.
    body.forceActivationState(state.activationState);
    body.setDeactivationTime(state.deactivationTime);
    btCollisionWorld& world = *entity.world;
    // The saved bounds are written as they are, not worked out from the transform, because a
    // sleeping body's can differ from where it stands.
    world.getBroadphase()->setAabb(body.getBroadphaseHandle(), state.boundsMin, state.boundsMax, world.getDispatcher());
}

// An Entity's own fields yield no platform motion here; CaptureWorld fills that in afterwards from
// the platform list.
MapObject ObjectOf(const Entity& entity)
{
    MapObject object;
    object.kind = entity.kind;
    object.shape = entity.shapeType;
    object.dimensions = entity.dimensions;
    object.mass = entity.mass;
    object.start = entity.startTransform;
    object.colour = entity.colour;
    object.startsAsleep = entity.startsAsleep;
    return object;
}

// The player's record without its body or model.
Player MotionOf(const Player& player)
{
    // Used in both directions, by CaptureWorld and RestoreWorld. The entity stays at its default,
    // so the restoring side has to put a live one back.
    Player motion;
    motion.controlEnabled = player.controlEnabled;
    motion.inAir = player.inAir;
    motion.walkSpeed = player.walkSpeed;
    motion.jumpSpeed = player.jumpSpeed;
    motion.groundVelocity = player.groundVelocity;
    motion.groundSpin = player.groundSpin;
    return motion;
}

} // namespace

std::string SaveFilePath(const std::string& name)
{
    return std::string(kSaveFolder) + "/" + name + ".vsave";
}

SavedWorld CaptureWorld(const WorldState& world)
{
    SavedWorld save;
    save.mapName = world.map.name;
    // Spawned entities follow the map's in the list: with 10 map objects and 3 spawned, this is 10
    // while `entities` holds 13.
    save.mapEntities = world.map.objects.size();
    save.entities.resize(world.entityList.size());
    for (size_t i = 0; i < world.entityList.size(); ++i) {
        save.entities[i].object = ObjectOf(*world.entityList[i]);
        save.entities[i].body = StateOf(*world.entityList[i]);
    }
    // Motion and clock live in the platform records, tied to the entity list by entityIndex, so
    // this runs after the loop that overwrites each `object`.
    for (const MovingPlatform& platform : world.platforms) {
        save.entities[platform.entityIndex].object.motion = platform.motion;
        save.entities[platform.entityIndex].platformClock = platform.clock;
    }
    save.cameraSphere = StateOf(*world.camera.cameraSphere);
    save.player = MotionOf(world.player);
    save.camera = world.camera;
    // The copied record points at the live sphere, which the save must not refer to; its state is
    // already in save.cameraSphere.
    save.camera.cameraSphere = nullptr;
    save.cameraTarget = world.cameraTargetIndex;
    save.spawnedEntities = static_cast<uint32_t>(world.spawnedEntities);
    save.carriedTime = world.dynamicsWorld->world->CarriedTime();
    const CourseState& course = world.course;
    save.fallHeight = course.fallHeight;
    save.volumes = world.map.volumes;
    save.checkpoint = course.checkpoint;
    // Flags become ascending indices: taken flags 0, 1, 0, 1 are saved as {1, 3}.
    for (uint32_t i = 0; i < course.taken.size(); ++i)
        if (course.taken[i] != 0)
            save.taken.push_back(i);
    save.inside = course.insideBefore;
    save.runSeconds = course.runSeconds;
    save.finished = course.finished;
    save.throwPending = course.throwPending;
    save.throwGiven = course.throwGiven;
    return save;
}

// Works in three stages: ReplaceWorld builds fresh entities from their start descriptions, the
// saved state is laid over them, then contacts are computed from the result. State set before the
// rebuild would be lost.
void RestoreWorld(WorldState& world, const SavedWorld& save)
{
    // The temporary map lists spawned entities as well as the map's own, so that ReplaceWorld
    // makes them all.
    WorldMap everything{save.mapName, {}, save.volumes, save.fallHeight};
    everything.objects.reserve(save.entities.size());
    for (const SavedEntity& entity : save.entities)
        everything.objects.push_back(entity.object);
    ReplaceWorld(world, std::move(everything));
    // Trims the list back to the map's own objects, 13 to 10 in the example above; otherwise the
    // next capture would count spawned entities as the map's.
    world.map.objects.resize(save.mapEntities);
    // Matching by index relies on ReplaceWorld making entities in the order of the objects.
    for (size_t i = 0; i < save.entities.size(); ++i)
        SetState(*world.entityList[i], save.entities[i].body);
    for (MovingPlatform& platform : world.platforms)
        platform.clock = save.entities[platform.entityIndex].platformClock;
    SetState(*world.camera.cameraSphere, save.cameraSphere);

    Player player = MotionOf(save.player);
    // MotionOf carries no entity, so the rebuilt world's is kept before the whole record is
    // replaced.
    player.entity = world.player.entity;
    world.player = std::move(player);
    // Held aside because the assignment below overwrites the pointer with the save's null.
    Entity* sphere = world.camera.cameraSphere;
    world.camera = save.camera;
    world.camera.cameraSphere = sphere;
    world.cameraTargetIndex = save.cameraTarget;
    world.spawnedEntities = save.spawnedEntities;
    CourseState& course = world.course;
    course.checkpoint = save.checkpoint;
    // Turns indices back into flags; each must lie within course.taken as ReplaceWorld left it.
    for (const uint32_t index : save.taken)
        course.taken[index] = 1;
    // The count is not saved but derived, so a repeated index would make it too high: {1, 3} gives
    // 2.
    course.pickupsTaken = static_cast<int32_t>(save.taken.size());
    course.insideBefore = save.inside;
    course.runSeconds = save.runSeconds;
    course.finished = save.finished;
    course.throwPending = save.throwPending;
    course.throwGiven = save.throwGiven;
    RestAwareDynamicsWorld& physics = *world.dynamicsWorld->world;
    physics.SetCarriedTime(save.carriedTime);
    // The contacts the bodies make where they stand, so that the player
    // stands on what it stood on before the first step.
    physics.performDiscreteCollisionDetection();
    // Must follow the detection above, whose contacts it reads.
    RebuildContactMaps(world.contactMaps, physics);
}

bool WriteSaveFile(const WorldState& world, const std::string& name, size_t& bytes, std::string& error)
{
    const std::string path = SaveFilePath(name);
    std::error_code folderError;
    // An existing folder is no error here, and folderError is not looked at.
    std::filesystem::create_directories(kSaveFolder, folderError);
    // An empty string means the path may be written.
    error = RefusalToWrite(path, true, {});
    if (!error.empty())
        return false;
    const std::string content = EncodeSave(CaptureWorld(world));
    // What load would refuse is not written: the moment would be lost, and
    // the save it replaces with it.
    SavedWorld readBack;
    if (!ParseSave({reinterpret_cast<const uint8_t*>(content.data()), content.size()}, readBack, error)) {
        error = "load would refuse it (" + error + "); the old file is kept";
        return false;
    }
    PendingFile file;
    if (!file.Open(path, error))
        return false;
    file.Write(content);
    // Set before Commit, so the size counts as written only when the function returns true.
    bytes = content.size();
    return file.Commit(error);
}

bool ReadSaveFile(const std::string& name, SavedWorld& save, std::string& error)
{
    const std::string path = SaveFilePath(name);
    std::string bytes;
    const FileReadError read = ReadRegularFileUpTo(path, kMaxSaveFileBytes, bytes, error);
    // Replaces the reader's message for this case; other read failures keep theirs.
    if (read == FileReadError::TooLarge)
        error = "the file is larger than a save can be";
    if (read != FileReadError::None)
        return false;
    // `save` is first handed on here, so a failed read above leaves it untouched.
    return ParseSave({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, save, error);
}
