// Entity: shapes from codes, bodies by kind, and the transform conversions.
#include "world/Entity.h"

namespace {

// Builds rigid bodies for the Bullet world and moves them by hand when needed. The creation
// functions all end in the CreateEntity that takes a transform, which makes shape, motion state
// and body, applies the kind and adds the body to the world; the destructor takes it out again. A
// place is held twice, in the body and in the motion state, so SetTransform and ResetToStart write
// both and then see to the broadphase bounds. The world is not owned and must outlive its
// entities.
constexpr float kPlaneConstant = 1.0f;
constexpr float kWallMotionThreshold = 0.15f;
constexpr float kWallSweptSphereRadius = 0.03f;

// Collision flags, activation and the rest that a kind implies; set after the
// body is built and before it joins the world.
void ApplyKind(btRigidBody& body, EntityKind kind)
{
    switch (kind) {
    case EntityKind::Ground:
        body.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        break;
    case EntityKind::Wall:
        body.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        body.setCcdMotionThreshold(kWallMotionThreshold);
        body.setCcdSweptSphereRadius(kWallSweptSphereRadius);
        break;
    case EntityKind::Platform:
        // setCollisionFlags replaces the flags, so the static flag Bullet gives a body of mass 0
        // is gone and the platform is kinematic alone.
        body.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        break;
    case EntityKind::CameraSphere:
        body.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body.setActivationState(DISABLE_DEACTIVATION);
        break;
    case EntityKind::Player:
        // Bullet by default multiplies the friction of the two bodies, so 0 here makes the
        // player's contacts frictionless whatever it touches.
        body.setFriction(0.0f);
        body.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        body.setAngularFactor(btVector3(0, 1, 0)); // turns about Y only
        break;
    default:
        break;
    }
}


} // namespace

// The world keeps a plain pointer to the body, so the body has to leave it before the members are
// freed.
Entity::~Entity()
{
    if (world != nullptr && body)
        world->removeRigidBody(body.get());
}

Matrix4x4 Entity::GetWorldMatrix() const
{
    // Read from the motion state, where Bullet writes the place interpolated between fixed steps,
    // rather than from the body, which moves in whole steps.
    btTransform transform;
    motionState->getWorldTransform(transform);
    return ToMatrix(transform);
}

// Bullet's basis is transposed and the origin goes into the fourth row, for row vectors. A quarter
// turn about Y has basis[0][2] = 1, which becomes m[2][0] = 1.
Matrix4x4 ToMatrix(const btTransform& transform)
{
    const btMatrix3x3& basis = transform.getBasis();
    Matrix4x4 matrix;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            matrix.m[i][j] = basis[j][i];
        matrix.m[3][i] = transform.getOrigin()[i];
    }
    matrix.m[3][3] = 1.0f;
    return matrix;
}

// Undoes ToMatrix. The matrix should hold only rotation and translation, since Bullet expects a
// basis without scale.
void Entity::SetTransform(const Matrix4x4& matrix)
{
    btMatrix3x3 basis;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            basis[i][j] = matrix.m[j][i];
    }
    const btTransform transform(basis, btVector3(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]));
    body->setWorldTransform(transform);
    // Bullet reads a kinematic body's place back from its motion state on each step, so without
    // this a platform would return to where it was.
    motionState->setWorldTransform(transform);
    UpdateBounds();
}

// The world refreshes the bounds of moving bodies only: one put somewhere by
// hand (a platform, a reset) gets its new bounds at once.
void Entity::UpdateBounds()
{
    if (world != nullptr)
        world->updateSingleAabb(body.get());
}

void Entity::ResetToStart()
{
    // A sleeper that never left its start keeps the bounds it has: the
    // broadphase would otherwise move every resting sleeper back among its
    // moving bodies on each reset, which costs 200 ms for 20,000 of them.
    const bool keepsBounds = startsAsleep && HasNotMoved() && body->getWorldTransform() == startTransform;
    // The writes from here on put the body at its start, so keepsBounds had to be settled before
    // them.
    body->clearForces();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setWorldTransform(startTransform);
    motionState->setWorldTransform(startTransform);
    StartActivity();
    if (!keepsBounds)
        UpdateBounds();
}

// Exact comparison of the body's place with its interpolation transform. setWorldTransform changes
// only the former, so a body put elsewhere by hand counts as moved until ForgetSweep or a step
// brings the two together.
bool Entity::HasNotMoved() const
{
    return body->getInterpolationWorldTransform() == body->getWorldTransform();
}

// With continuous collision on, Bullet's bounds for a dynamic body span both transforms. Making
// them equal shrinks the bounds to where the body is now.
void Entity::ForgetSweep()
{
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    if (HasNotMoved())
        return; // its bounds cover no sweep
    body->setInterpolationWorldTransform(body->getWorldTransform());
    UpdateBounds();
}

void Entity::StartActivity()
{
    if (!startsAsleep) {
        // Has no effect on the state of a body set to DISABLE_DEACTIVATION, which Bullet keeps.
        body->activate();
        return;
    }
    body->setActivationState(ISLAND_SLEEPING);
    body->setDeactivationTime(0.0f);
}

// The meaning of `dimensions` depends on the shape: a plane's normal, half extents for box and
// cylinder, the radius in x for a sphere. A capsule takes its radius and the distance between its
// cap centres, so 0.5 and 1 stand 2 high. An unknown type gives null, and CreateEntity then
// returns null with the world untouched.
std::unique_ptr<btCollisionShape> CreateShape(ShapeType shapeType, const btVector3& dimensions)
{
    switch (shapeType) {
    // The plane lies 1 along its normal from the body's origin: normal (0, 1, 0) at height 0 puts
    // the surface at 1.
    case ShapeType::Plane: return std::make_unique<btStaticPlaneShape>(dimensions, kPlaneConstant);
    case ShapeType::Box: return std::make_unique<btBoxShape>(dimensions);
    case ShapeType::Sphere: return std::make_unique<btSphereShape>(dimensions.x());
    case ShapeType::Cylinder: return std::make_unique<btCylinderShape>(dimensions);
    case ShapeType::Capsule: return std::make_unique<btCapsuleShape>(dimensions.x(), dimensions.y());
    default: return nullptr;
    }
}

std::unique_ptr<Entity> CreateEntity(EntityKind kind, ShapeType shapeType, float mass, const btVector3& dimensions,
                                     const btTransform& start, btDiscreteDynamicsWorld* world)
{
    std::unique_ptr<btCollisionShape> shape = CreateShape(shapeType, dimensions);
    if (!shape)
        return nullptr;
    auto entity = std::make_unique<Entity>();
    entity->world = world;
    entity->kind = kind;
    entity->shapeType = shapeType;
    entity->mass = mass;
    entity->dimensions = dimensions;
    entity->motionState = std::make_unique<btDefaultMotionState>(start);
    entity->shape = std::move(shape);
    entity->shape->calculateLocalInertia(mass, entity->localInertia);

    // The body keeps these plain pointers, so the entity holds the motion state and shape for as
    // long as the body.
    const btRigidBody::btRigidBodyConstructionInfo info(mass, entity->motionState.get(), entity->shape.get(),
                                                         entity->localInertia);
    entity->body = std::make_unique<btRigidBody>(info);
    // Done before addRigidBody, which reads the static and kinematic flags to choose the collision
    // group and whether to apply gravity.
    ApplyKind(*entity->body, kind);
    entity->motionState->getWorldTransform(entity->startTransform);
    world->addRigidBody(entity->body.get());
    return entity;
}

std::unique_ptr<Entity> CreateEntity(EntityKind kind, ShapeType shapeType, float mass, const btVector3& dimensions,
                                     const btVector3& position, btDiscreteDynamicsWorld* world)
{
    return CreateEntity(kind, shapeType, mass, dimensions, btTransform(btQuaternion::getIdentity(), position), world);
}

std::unique_ptr<Entity> CreateCube(const btVector3& position, btDiscreteDynamicsWorld* world)
{
    constexpr float kCubeMass = 10.0f;
    // Box shapes take half extents, so a side is twice kCubeHalfExtent.
    const btVector3 halfExtents(kCubeHalfExtent, kCubeHalfExtent, kCubeHalfExtent);
    return CreateEntity(EntityKind::Cube, ShapeType::Box, kCubeMass, halfExtents, position, world);
}
