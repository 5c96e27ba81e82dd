// Player and Camera: the records that player and orbit-camera motion work on.
#pragma once

struct Entity;

struct Player {
    bool controlEnabled = true; // keyboard movement and jumping allowed
    Entity* entity = nullptr;    // the player's body, list index 1
};

struct Camera {
    bool controlEnabled = true; // mouse and stick look allowed
    Entity* cameraSphere = nullptr;
};
