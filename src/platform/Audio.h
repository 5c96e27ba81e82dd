// Audio: the platform's sound output, for the engine's sound subsystem.
//
// Sounds are buffers of 16-bit samples; voices play them, positioned in the
// world (heard from the listener's place, fainter with distance, panned by
// direction) or beside the listener (music, interface sounds). A fixed
// number of voices exists; the engine chooses which sounds get one. Every
// call is safe after a failed OpenAudio: nothing is heard and nothing fails.
#pragma once

#include "core/Float3.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace Platform {

struct AudioBuffer;

// Positional voices are heard at full loudness within this distance, in
// metres, and fainter beyond it as its ratio to the distance (half at twice
// it), never fainter than at kAudibleDistance.
inline constexpr float kReferenceDistance = 4.0f;
inline constexpr float kAudibleDistance = 200.0f;

// What a voice plays and how.
struct VoiceSettings {
    Float3 position;       // world metres; ignored when `positional` is false
    float gain = 1.0f;     // amplitude factor, 1 the sound as recorded
    float pitch = 1.0f;    // playback speed factor
    bool positional = true; // false: beside the listener, unattenuated
    bool looping = false;
};

// Opens the default output device with `voices` voices; false with the
// reason (no device, the library refused).
bool OpenAudio(int voices, std::string& reason);
void CloseAudio();
bool AudioOpen();

// A buffer holding `samples` (interleaved by channel) at `rate` frames per
// second; null when audio is closed or the library refuses it.
AudioBuffer* CreateAudioBuffer(std::span<const int16_t> samples, int channels, int rate);
void ReleaseAudioBuffer(AudioBuffer* buffer);

// Voice `voice` (0 to voices - 1) starts `buffer` from its beginning.
void PlayVoice(int voice, AudioBuffer* buffer, const VoiceSettings& settings);
// Moves a playing voice or changes its gain and pitch.
void UpdateVoice(int voice, const VoiceSettings& settings);
void StopVoice(int voice);
bool VoicePlaying(int voice);
// Holds or resumes every voice in [first, end) that is playing.
void PauseVoices(int first, int end, bool paused);

// The listener: its place, where it faces and its up, and the gain of all
// it hears.
void SetListener(const Float3& position, const Float3& forward, const Float3& up, float gain);

} // namespace Platform
