// Voices: the sounds asked for, each given a voice by how loud it would be
// heard (the quietest playing effect gives way to a louder one, or the new
// one is dropped), and the frame's mix: the listener at the camera, the
// volumes, the world's sounds, the nearest platforms' hums, the music, pause
// and exit.
#pragma once

#include "audio/AudioState.h"
#include "core/GameState.h"
#include "world/SoundEvents.h"

// The volumes as config.ini stores them, 0 to 100 (more counts as 100).
struct Volumes {
    uint8_t master = 100;
    uint8_t effects = 100;
    uint8_t music = 100;
};

// What the frame's mix follows.
struct AudioFrame {
    Float3 eye, forward{0, 0, 1}, up{0, 1, 0}; // the listener
    Volumes volumes;
    GameState state = GameState::Playing;
    bool silent = false; // timedemo
    double frameTime = 0.0;
};

// An effect at `position` (or beside the listener when null) at `gain`
// (1 the sound as recorded) and `pitch`; a sound with a place is counted in
// the figures whether or not it gets a voice.
void PlaySound(AudioState& audio, SoundId sound, float gain, float pitch, const Float3* position);

// Once per drawn frame, after the updates: takes the sounds `heard` holds
// (emptying its events) and hums the platforms nearest the listener. A
// `generation` other than the last one heard is a world made anew: the
// figures and the hums start over.
void MixFrame(AudioState& audio, WorldHearing& heard, uint64_t generation, const AudioFrame& frame);

// The listener's place and axes from a view matrix made by LookTo.
AudioFrame ListenerOf(const float (&view)[4][4]);
