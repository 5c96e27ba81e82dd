// PlayerCommand: what the player asked for in one update, by name, built in
// one place from the devices and the bindings; the world's update reads
// nothing else of the input.
//
// Live play samples the devices into a CommandInput (the button states and
// motions the player and camera answer to); a demo files that sample each
// frame and hands it back on playback. Both go through BuildPlayerCommand,
// so a demo replays the commands it recorded.
#pragma once

#include "input/InputButton.h"

#include <array>

struct InputState;
struct Settings;

// The device readings a command is made of. The mouse motion is in counts
// (the wheel in its 120-a-notch units), the stick deflections in [-1, 1].
struct CommandInput {
    // Keyboard actions, as bound.
    ButtonState forward{}, backward{}, left{}, right{}, sprint{}, jump{}, action{};
    // Mouse buttons: the right one zooms, the middle one recentres.
    ButtonState mouseRight{}, mouseMiddle{};
    // The first controller: the left trigger zooms, the right-stick click
    // recentres, A jumps, B sprints.
    ButtonState padLeftTrigger{}, padRightStick{}, padA{}, padB{};
    float mouseX = 0.0f, mouseY = 0.0f, wheel = 0.0f;
    float padLeftX = 0.0f, padLeftY = 0.0f, padRightX = 0.0f, padRightY = 0.0f;
};

struct PlayerCommand {
    // Walking relative to the camera's heading: the movement keys held, one
    // by one (two opposite keys cancel in the world's sum), and the stick's
    // deflection forward and to the right, -1 to 1, added to them.
    bool forward = false, backward = false, left = false, right = false;
    float moveForward = 0.0f;
    float moveRight = 0.0f;
    bool sprint = false;
    bool jump = false;
    bool action = false;
    // Looking: with `orbit` the camera turns by `lookYaw` (radians about +Y,
    // positive anticlockwise seen from above) and `lookPitch` (radians away
    // from +Y); otherwise a zoom button is down (or coming up this frame)
    // and the look motions zoom, a step from the mouse and then one from the
    // stick. The wheel's turn
    // narrows the field of view by `fovStep`. `recentre` pulls the camera
    // back behind the player.
    bool orbit = false;
    float lookYaw = 0.0f;
    float lookPitch = 0.0f;
    std::array<float, 2> zoomSteps{};
    float fovStep = 0.0f;
    bool recentre = false;
};

// The live devices as a command reads them: the bound keys, the mouse and
// the first controller.
CommandInput SampleCommandInput(InputState& input);

// The command of one update of `dt` seconds from `input`, with the look
// speeds and inversions of `settings`.
PlayerCommand BuildPlayerCommand(const CommandInput& input, const Settings& settings, double dt);
