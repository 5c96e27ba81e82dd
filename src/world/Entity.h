// Entity: one simulated object: a collision shape, a motion state and a rigid
// body in the physics world, with the parameters it was made from and the
// transform it started at.
#pragma once

#include "core/Color.h"
#include "core/Matrix.h"
#include "world/EntityList.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>

// What an entity is for; decides its collision flags and activation.
enum class EntityKind : int {
    None = 0,
    Ground = 1,
    Wall = 2,
    Platform = 3,
    Cube = 4,
    CameraSphere = 8,
    Player = 20,
};

enum class ShapeType : int {
    Plane = 0,    // normal (x, y, z), plane constant 1
    Box = 1,      // half extents
    Sphere = 2,   // radius x
    Cylinder = 3, // half extents, axis Y
    Capsule = 4,  // radius x, height y, axis Y
};

// The half extent of every cube the scene and spawn commands make.
inline constexpr float kCubeHalfExtent = 0.3f;

ATTRIBUTE_ALIGNED16(struct) Entity {
    BT_DECLARE_ALIGNED_ALLOCATOR();

    ~Entity();

    // Row i (i < 3) holds column i of the rotation, row 3 the origin.
    Matrix4x4 GetWorldMatrix() const;
    // The inverse conversion, set on the body and its motion state.
    void SetTransform(const Matrix4x4& matrix);
    // Back to the start transform, at rest; dynamic bodies are woken, or put
    // to sleep when they start asleep.
    void ResetToStart();
    // Asleep or awake as the entity starts: a sleeper waits, with its
    // deactivation clock at 0, until something touches it.
    void StartActivity();
    // The body's bounds in the broadphase from where it stands now.
    void UpdateBounds();
    // Where it stands now as where it came from, so that its bounds cover no
    // sweep from where it was before it was moved (Bullet's bounds of a
    // dynamic body cover both).
    void ForgetSweep();
    // Whether it stands where it came from in its last step (no sweep).
    bool HasNotMoved() const;

    btDiscreteDynamicsWorld* world = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btDefaultMotionState> motionState;
    btVector3 localInertia{0, 0, 0};
    std::unique_ptr<btRigidBody> body;
    btTransform startTransform;
    EntityKind kind = EntityKind::None;
    ShapeType shapeType = ShapeType::Plane;
    float mass = 0.0f;
    btVector3 dimensions{0, 0, 0};
    std::optional<Rgba> colour; // drawn in it; without, by kind and activity
    bool startsAsleep = false;  // a dynamic body that waits until touched
};

// The transform as a matrix: row i (i < 3) holds column i of the rotation,
// row 3 the origin.
Matrix4x4 ToMatrix(const btTransform& transform);

// A shape from its code and dimensions; null for codes outside 0 to 4.
std::unique_ptr<btCollisionShape> CreateShape(ShapeType shapeType, const btVector3& dimensions);

// Builds the shape, the body (inertia computed from the shape at this mass)
// and adds it to the world. Null, and nothing added, for a bad shape code.
std::unique_ptr<Entity> CreateEntity(EntityKind kind, ShapeType shapeType, float mass, const btVector3& dimensions,
                                     const btVector3& position, btDiscreteDynamicsWorld* world);
// A falling cube: a 10 kg box of half extent 0.3, as the starting scene and
// the spawn command make it.
std::unique_ptr<Entity> CreateCube(const btVector3& position, btDiscreteDynamicsWorld* world);
// The same at a start transform of its own (a rotation too).
std::unique_ptr<Entity> CreateEntity(EntityKind kind, ShapeType shapeType, float mass, const btVector3& dimensions,
                                     const btTransform& start, btDiscreteDynamicsWorld* world);
