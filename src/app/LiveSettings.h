// LiveSettings: what a changed setting does to the running game, the video
// restart that takes the display settings, and autoexec.cfg.
#pragma once

struct EngineContext;
struct SettingSpec;

// Registers the setting commands on the engine's settings, each key the
// console puts in use applied at once, and vid_restart.
void RegisterLiveSettingCommands(EngineContext& ctx);

// Applies a setting the console changed in `ctx.settings` (bindings reach
// the keyboard, Debug the console and overlay, ModelFit the character) and,
// while recording, files it as an event of the demo.
void ApplySettingChange(EngineContext& ctx, const SettingSpec& spec);

// Takes the display settings waiting in `latchedSettings` and rebuilds the
// window's place and size, the device with its targets, the shaders, the
// fonts and the shared buffers, leaving the world, the camera and the
// console as they are; logs what was taken as start-up does. False, with
// the failure reported and the game told to quit, when a step fails.
bool RestartVideo(EngineContext& ctx);

// Runs autoexec.cfg beside config.ini through the console, when there is
// one; a line in the log says when it cannot be read.
void RunAutoexec(EngineContext& ctx);
