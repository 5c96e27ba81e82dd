// AudioState: the sound subsystem's record: the sounds, the voices playing
// them, what it remembers of the world between updates, and its figures.
#pragma once

#include "core/Float3.h"
#include "platform/Audio.h"

#include <array>
#include <cstdint>

enum class SoundId : uint8_t {
    Step,
    Jump,
    Land,
    Hit,
    Platform,
    ConsoleOpen,
    ConsoleClose,
    Screenshot,
    Music,
    Pickup,
    Checkpoint,
    Finish,
    Throw,
    Teleport,
    Count
};
inline constexpr size_t kSoundCount = static_cast<size_t>(SoundId::Count);

// The voices: the music's, one looping voice each for the nearest moving
// platforms, and the rest for effects, shared by loudness and distance.
inline constexpr int kVoiceCount = 32;
inline constexpr int kMusicVoice = 0;
inline constexpr int kFirstLoopVoice = 1;
inline constexpr int kLoopVoiceCount = 4;
inline constexpr int kFirstEffectVoice = kFirstLoopVoice + kLoopVoiceCount;
inline constexpr size_t kNoPlatform = SIZE_MAX;

constexpr std::array<size_t, kLoopVoiceCount> NoLoopPlatforms()
{
    std::array<size_t, kLoopVoiceCount> none{};
    none.fill(kNoPlatform);
    return none;
}

struct VoiceRecord {
    bool busy = false;       // given a sound that may still play
    SoundId sound = SoundId::Count;
    float gain = 0.0f;       // as asked, before the volumes
    float audibility = 0.0f; // gain with the volumes and the distance when it started
    bool positional = true;
    Float3 position;
};

struct AudioState {
    bool open = false; // a device plays; when false every call is silent
    std::array<Platform::AudioBuffer*, kSoundCount> buffers{};
    std::array<VoiceRecord, kVoiceCount> voices{};

    // The generation of the world last heard: another one is a world made
    // anew, and the figures start over.
    uint64_t worldGeneration = 0;

    // The last frame's listener and volumes (master times the effects' or
    // the music's, 0 to 1), which the sounds asked for until the next take.
    Float3 listener;
    float effectsGain = 1.0f;
    float musicGain = 1.0f;

    // The platform each loop voice hums for (its place in the world's
    // moving platforms), kNoPlatform when the voice is free.
    std::array<size_t, kLoopVoiceCount> loopPlatforms = NoLoopPlatforms();

    // The shell's state as the last frame left it.
    bool consoleWasOpen = false;
    float musicLevel = 1.0f; // the music's fade: 1 in play, ducked when paused, 0 at the exit
    bool silent = false;     // timedemo: nothing is heard

    // Figures: every sound of the world (those with a place) asked for since
    // the world was made, in order (a hash of what, when, where, how loud), and since start-up those that got
    // no voice, the most voices busy at once and the main-thread time the
    // subsystem took.
    uint64_t eventHash = 1469598103934665603ull;
    uint64_t events = 0;
    uint64_t dropped = 0;
    int busiestVoices = 0;
    double workSeconds = 0.0;
};
