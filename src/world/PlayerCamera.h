// Player and Camera: the records of player and orbit-camera motion, and the
// motion itself.
//
// Each Playing update moves the player's body from the movement actions and
// the first controller's left stick, relative to the camera's heading (`yaw`),
// before the world steps; then the camera orbits the target entity from the
// mouse and the right stick, follows it through two smoothers, pulls in front
// of obstacles and writes the view and projection matrices.
#pragma once

#include "core/Matrix.h"
#include "model/Model.h"

#include <numbers>

class btCollisionWorld;
struct ContactMaps;
struct ControllerSlot;
struct Entity;
struct KeyboardState;
struct MouseState;
struct Settings;
struct Transforms;
struct WorldState;

// A point that follows its target; k sets how fast (1 jumps at once, just
// below 1 leaves (1 - k) of the distance after one second).
struct Smoother {
    Float3 current;
    Float3 target;
    double k = 0.0;
};

struct Player {
    bool controlEnabled = true; // keyboard movement and jumping allowed
    Entity* entity = nullptr;    // the player's body, list index 1
    bool inAir = false;          // the last CheckGround found no support
    float walkSpeed = 0.5f;      // walking 4 x, sprinting 8 x this, in m/s
    float jumpSpeed = 5.0f;      // take-off speed, m/s
    Float3 groundVelocity;       // the support's velocity under the player, no vertical part
    Float3 groundSpin;           // (0, the support's spin about Y, 0)
    Model model;                 // the character, drawn at the body
};

struct Camera {
    bool controlEnabled = true; // mouse and stick look allowed
    Smoother eyeSmoother;
    Smoother lookAtSmoother;
    Entity* cameraSphere = nullptr;
    float yaw = 0.0f;                            // view heading in XZ, from +X towards +Z
    float zoom = 1.0f;                           // orbit size, at least 0.2
    float fovFactor = 1.0f;                      // field of view = fovFactor x pi/4, in [0.1, 3.9]
    float azimuth = std::numbers::pi_v<float> / 2; // orbit angle about +Y, kept within one turn (-pi to pi)
    float polar = std::numbers::pi_v<float> / 2;   // orbit angle from +Y, in [0.1, pi - 0.1]
};

// Speed, movement relative to `yaw`, support, motion and the jump.
void UpdatePlayer(WorldState& world, KeyboardState& keyboard, ControllerSlot& pad);
// Finds a support among the contacts of the player's body (a normal at most
// 36 degrees from vertical) and takes its velocity and spin; stops the body's
// own spin.
void CheckGround(Player& player, const ContactMaps& contactMaps);
// Sets the velocity on the ground or pushes in the air, and turns the body
// towards `direction`.
void MovePlayer(Player& player, float speed, Float3 direction);
// Orbit, zoom, field of view, smoothing, obstruction and the matrices.
void UpdateCamera(WorldState& world, Transforms& transforms, const Settings& settings, MouseState& mouse,
                  ControllerSlot& pad, double dt);
// Where the entity the camera follows stands; the origin with no entities.
Float3 CameraFocus(const WorldState& world);
// The smoothers start at the starting view's eye and jump to their first
// targets.
void SeedCameraSmoothers(Camera& camera);
// Moves the current point towards the target, at a rate independent of the
// frame rate.
void SmoothToward(Smoother& smoother, double dt);
