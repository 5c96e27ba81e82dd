// GameState: the shell's game-state codes; the scene passes read them to dim
// the exiting frame or pulse "GAME PAUSED".
#pragma once

enum class GameState : int {
    Starting = 0,
    Loaded = 4,
    Playing = 17,
    Exiting = 19,
    Paused = 21,
};
