// Player and Camera: the records of player and orbit-camera motion;
// PlayerCamera.h has the motion itself.
#pragma once

#include "core/Float3.h"

#include <numbers>

struct Entity;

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
