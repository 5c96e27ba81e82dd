// LiveSettings: what a changed setting does to the running game, the video
// restart that takes the display settings, and autoexec.cfg.
#pragma once

#include <span>

struct EngineContext;
struct SettingSpec;

// Applies settings the console changed in `ctx.settings` (bindings reach
// the keyboard, Debug the console and overlay) and, while recording, files
// each as an event of the demo.
void ApplySettingChanges(EngineContext& ctx, std::span<const SettingSpec* const> changed);

// Takes the display settings waiting in `latchedSettings` and rebuilds the
// window's place and size, the device with its targets, the shaders, the
// fonts and the shared buffers, leaving the world, the camera and the
// console as they are; logs what was taken as start-up does. False, with
// the failure reported and the game told to quit, when a step fails.
bool RestartVideo(EngineContext& ctx);

// Runs autoexec.cfg beside config.ini through the console, when there is
// one; a line in the log says when it cannot be read.
void RunAutoexec(EngineContext& ctx);
