// PlayerCamera: player and orbit-camera motion (the records are in
// PlayerCameraState.h).
//
// Each Playing update moves the player's body as the update's PlayerCommand
// asks, relative to the camera's heading (`yaw`), before the world steps;
// then the camera orbits the target entity as the command looks, follows it
// through two smoothers, pulls in front of obstacles and writes the view and
// projection matrices.
#pragma once

#include "core/Float3.h"
#include "world/PlayerCameraState.h"

class btCollisionWorld;
struct ContactMaps;
struct Entity;
struct PlayerCommand;
struct Settings;
struct Transforms;
struct WorldState;

// Speed, movement relative to `yaw`, support, motion, the jump and a jump
// pad's throw.
void UpdatePlayer(WorldState& world, const PlayerCommand& command);
// Finds a support among the contacts of the player's body (a normal at most
// 36 degrees from vertical) and takes its velocity and spin; stops the body's
// own spin.
void CheckGround(Player& player, const ContactMaps& contactMaps);
// Sets the velocity on the ground or pushes in the air, and turns the body
// towards `direction`.
void MovePlayer(Player& player, float speed, Float3 direction);
// Orbit, zoom, field of view, smoothing, obstruction and the matrices.
// `settings` give the wobble and the aspect ratio.
void UpdateCamera(WorldState& world, Transforms& transforms, const Settings& settings, const PlayerCommand& command,
                  double dt);
// Where the entity the camera follows stands; the origin with no entities.
Float3 CameraFocus(const WorldState& world);
// The smoothers start at the starting view's eye and jump to their first
// targets.
void SeedCameraSmoothers(Camera& camera);
// Moves the current point towards the target, at a rate independent of the
// frame rate.
void SmoothToward(Smoother& smoother, double dt);
