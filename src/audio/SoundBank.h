// SoundBank: the audio device and the sounds, from Sounds/NAME.wav beside
// config.ini.
#pragma once

#include "audio/AudioState.h"

struct Diagnostics;

inline constexpr const char* kSoundFolder = "Sounds";

// Opens the device and reads every sound, quietly when all goes well.
// Without a device: one line in the log and the game runs silent. A sound missing or unreadable: a warning
// naming it, and that sound stays silent.
void InitAudio(AudioState& audio, Diagnostics& diagnostics);
void ReleaseAudio(AudioState& audio);
