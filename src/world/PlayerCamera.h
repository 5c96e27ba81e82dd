// Player and Camera: the records that player and orbit-camera motion work on.
#pragma once

#include "model/Model.h"
#include "core/Matrix.h"

struct EngineContext;
struct Entity;

// A point that follows its target; k sets how fast.
struct Smoother {
    Float3 current;
    Float3 target;
    double k = 0.0;
};

struct Player {
    bool controlEnabled = true; // keyboard movement and jumping allowed
    Entity* entity = nullptr;    // the player's body, list index 1
    Model model;                 // the character, drawn at the body
};

struct Camera {
    bool controlEnabled = true; // mouse and stick look allowed
    Entity* cameraSphere = nullptr;
    Smoother eyeSmoother;
    Smoother lookAtSmoother;
};

void UpdatePlayer(EngineContext& ctx);
void UpdateCamera(EngineContext& ctx, double dt);
