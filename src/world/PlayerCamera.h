// Player and Camera: the records that player and orbit-camera motion work on.
#pragma once

struct Player {
    bool controlEnabled = false; // keyboard movement and jumping allowed
};

struct Camera {
    bool controlEnabled = false; // mouse and stick look allowed
};
