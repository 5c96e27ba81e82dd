// Voices: choosing voices, and the frame's mix.
#include "audio/Voices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// The sounds' loudest samples are at half of full scale; the voices' gains,
// summed, are kept to this much, so the mix peaks at 80 % of full scale.
constexpr float kMixBudget = 1.6f;
constexpr float kMusicGain = 0.35f;
constexpr float kPlatformGain = 0.12f;
constexpr float kPausedMusic = 0.3f; // the ducked music's share
constexpr double kExitFadeSeconds = 1.0;

// What the library's clamped inverse-distance model makes of a gain.
float Attenuated(float gain, Float3 listener, const Float3* position)
{
    if (position == nullptr)
        return gain;
    const float distance = std::clamp(Length(listener - *position), Platform::kReferenceDistance,
                                      Platform::kAudibleDistance);
    return gain * Platform::kReferenceDistance / distance;
}

void Mix(uint64_t& hash, const void* bytes, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
}

template <typename T>
void Mix(uint64_t& hash, const T& value)
{
    Mix(hash, &value, sizeof value);
}

// The effect voice to take: a free one, else the one heard least if the new
// sound is louder; -1 when the sound is dropped.
int ChooseEffectVoice(const AudioState& audio, float audibility)
{
    int quietest = -1;
    for (int v = kFirstEffectVoice; v < kVoiceCount; ++v) {
        const VoiceRecord& voice = audio.voices[static_cast<size_t>(v)];
        if (!voice.busy)
            return v;
        if (quietest < 0 || voice.audibility < audio.voices[static_cast<size_t>(quietest)].audibility)
            quietest = v;
    }
    return audibility > audio.voices[static_cast<size_t>(quietest)].audibility ? quietest : -1;
}

Platform::VoiceSettings SettingsOf(const VoiceRecord& voice, float volume, bool looping)
{
    return {voice.position, voice.gain * volume, 1.0f, voice.positional, looping};
}

float VolumeOf(uint8_t volume)
{
    return static_cast<float>(std::min<uint8_t>(volume, 100)) / 100.0f;
}

// The kLoopVoiceCount platforms nearest the listener, nearest first
// (kNoPlatform past the last platform).
std::array<size_t, kLoopVoiceCount> NearestPlatforms(const std::vector<Float3>& hums, Float3 listener)
{
    std::array<size_t, kLoopVoiceCount> nearest = NoLoopPlatforms();
    std::array<float, kLoopVoiceCount> distances{};
    for (size_t i = 0; i < hums.size(); ++i) {
        const Float3 d = hums[i] - listener;
        const float distance = Dot(d, d);
        size_t at = kLoopVoiceCount;
        while (at > 0 && (nearest[at - 1] == kNoPlatform || distance < distances[at - 1]))
            --at;
        if (at == kLoopVoiceCount)
            continue;
        for (size_t j = kLoopVoiceCount - 1; j > at; --j)
            nearest[j] = nearest[j - 1], distances[j] = distances[j - 1];
        nearest[at] = i, distances[at] = distance;
    }
    return nearest;
}

void StopLoop(AudioState& audio, int voice)
{
    VoiceRecord& record = audio.voices[static_cast<size_t>(voice)];
    if (record.busy)
        Platform::StopVoice(voice);
    record.busy = false;
    audio.loopPlatforms[static_cast<size_t>(voice - kFirstLoopVoice)] = kNoPlatform;
}

// Keeps a loop voice on a platform still among the nearest, so its hum goes
// on unbroken, and gives a freed voice to a platform newly among them.
void HumNearestPlatforms(AudioState& audio, const std::vector<Float3>& hums)
{
    const std::array<size_t, kLoopVoiceCount> nearest = NearestPlatforms(hums, audio.listener);
    const auto isNearest = [&](size_t platform) {
        return std::find(nearest.begin(), nearest.end(), platform) != nearest.end();
    };
    for (int v = kFirstLoopVoice; v < kFirstLoopVoice + kLoopVoiceCount; ++v) {
        const size_t platform = audio.loopPlatforms[static_cast<size_t>(v - kFirstLoopVoice)];
        if (platform == kNoPlatform || platform >= hums.size() || !isNearest(platform))
            StopLoop(audio, v);
    }
    for (const size_t platform : nearest) {
        if (platform == kNoPlatform)
            continue;
        auto& slots = audio.loopPlatforms;
        auto slot = std::find(slots.begin(), slots.end(), platform);
        if (slot == slots.end())
            *(slot = std::find(slots.begin(), slots.end(), kNoPlatform)) = platform;
        const int voice = kFirstLoopVoice + static_cast<int>(slot - slots.begin());
        VoiceRecord& record = audio.voices[static_cast<size_t>(voice)];
        record.position = hums[platform];
        record.audibility = Attenuated(kPlatformGain * audio.effectsGain, audio.listener, &record.position);
        const Platform::VoiceSettings settings = SettingsOf(record, audio.effectsGain, true);
        if (!record.busy) {
            record = {true, SoundId::Platform, kPlatformGain, record.audibility, true, record.position};
            Platform::PlayVoice(voice, audio.buffers[static_cast<size_t>(SoundId::Platform)], settings);
        } else {
            Platform::UpdateVoice(voice, settings);
        }
    }
}

void PlayMusic(AudioState& audio, float level)
{
    VoiceRecord& music = audio.voices[kMusicVoice];
    music.audibility = kMusicGain * audio.musicGain * level;
    const Platform::VoiceSettings settings = SettingsOf(music, audio.musicGain * level, true);
    if (!music.busy) {
        music = {true, SoundId::Music, kMusicGain, music.audibility, false, {}};
        Platform::PlayVoice(kMusicVoice, audio.buffers[static_cast<size_t>(SoundId::Music)], settings);
    } else {
        Platform::UpdateVoice(kMusicVoice, settings);
    }
}

// The music's fade: full in play, ducked while paused, fading out on the
// dimmed exit screen.
float MusicLevel(float level, GameState state, double frameTime)
{
    if (state == GameState::Exiting)
        return std::max(0.0f, level - static_cast<float>(frameTime / kExitFadeSeconds));
    return state == GameState::Paused ? kPausedMusic : 1.0f;
}

// Finished effects free their voices; the busiest count is kept.
void ReleaseFinishedEffects(AudioState& audio)
{
    int busy = 0;
    for (int v = kFirstEffectVoice; v < kVoiceCount; ++v) {
        VoiceRecord& voice = audio.voices[static_cast<size_t>(v)];
        voice.busy = voice.busy && Platform::VoicePlaying(v);
        busy += voice.busy;
    }
    audio.busiestVoices = std::max(audio.busiestVoices, busy);
}

float MixScale(const AudioState& audio)
{
    float total = 0.0f;
    for (const VoiceRecord& voice : audio.voices)
        total += voice.busy ? voice.audibility : 0.0f;
    return total > kMixBudget ? kMixBudget / total : 1.0f;
}

// A sound of the world in the figures (what, when, where, how loud); the
// interface's (console, screenshot) are not the world's and no demo holds
// them.
void CountWorldSound(AudioState& audio, const SoundEvent& event)
{
    ++audio.events;
    Mix(audio.eventHash, event.update);
    Mix(audio.eventHash, event.sound);
    Mix(audio.eventHash, event.gain);
    Mix(audio.eventHash, event.pitch);
    Mix(audio.eventHash, event.position);
}

SoundId SoundOf(WorldSound sound)
{
    switch (sound) {
    case WorldSound::Step: return SoundId::Step;
    case WorldSound::Jump: return SoundId::Jump;
    case WorldSound::Land: return SoundId::Land;
    case WorldSound::Hit: return SoundId::Hit;
    case WorldSound::Pickup: return SoundId::Pickup;
    case WorldSound::Checkpoint: return SoundId::Checkpoint;
    case WorldSound::Finish: return SoundId::Finish;
    case WorldSound::Throw: return SoundId::Throw;
    case WorldSound::Teleport: return SoundId::Teleport;
    }
    return SoundId::Hit;
}

void PlayWorldSound(AudioState& audio, const SoundEvent& event)
{
    CountWorldSound(audio, event);
    PlaySound(audio, SoundOf(event.sound), event.gain, event.pitch, &event.position);
}

// A world made anew: its sounds are counted afresh and its platforms hum
// from the next frame on.
void StartOver(AudioState& audio, uint64_t generation)
{
    audio.worldGeneration = generation;
    audio.eventHash = AudioState{}.eventHash;
    audio.events = 0;
    for (int v = kFirstLoopVoice; v < kFirstLoopVoice + kLoopVoiceCount; ++v)
        StopLoop(audio, v);
}

} // namespace

void PlaySound(AudioState& audio, SoundId sound, float gain, float pitch, const Float3* position)
{
    if (!audio.open || audio.silent)
        return;
    const float audibility = Attenuated(gain * audio.effectsGain, audio.listener, position);
    const int v = ChooseEffectVoice(audio, audibility);
    if (v < 0) {
        ++audio.dropped;
        return;
    }
    VoiceRecord& voice = audio.voices[static_cast<size_t>(v)];
    voice = {true, sound, gain, audibility, position != nullptr, position != nullptr ? *position : Float3{}};
    Platform::VoiceSettings settings = SettingsOf(voice, audio.effectsGain, false);
    settings.pitch = pitch;
    Platform::PlayVoice(v, audio.buffers[static_cast<size_t>(sound)], settings);
}

void MixFrame(AudioState& audio, WorldHearing& heard, uint64_t generation, const AudioFrame& frame)
{
    if (generation != audio.worldGeneration)
        StartOver(audio, generation);
    audio.silent = frame.silent;
    for (const SoundEvent& event : heard.events)
        PlayWorldSound(audio, event);
    heard.events.clear();
    if (!audio.open)
        return;
    const auto started = std::chrono::steady_clock::now();
    const float master = VolumeOf(frame.volumes.master);
    audio.effectsGain = master * VolumeOf(frame.volumes.effects);
    audio.musicGain = master * VolumeOf(frame.volumes.music);
    audio.listener = frame.eye;
    audio.musicLevel = MusicLevel(audio.musicLevel, frame.state, frame.frameTime);

    ReleaseFinishedEffects(audio);
    HumNearestPlatforms(audio, heard.hums);
    PlayMusic(audio, frame.silent ? 0.0f : audio.musicLevel);
    const bool held = frame.state == GameState::Paused || frame.state == GameState::Exiting;
    Platform::PauseVoices(kFirstLoopVoice, kVoiceCount, held);
    Platform::SetListener(frame.eye, frame.forward, frame.up, frame.silent ? 0.0f : MixScale(audio));
    audio.workSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

AudioFrame ListenerOf(const float (&view)[4][4])
{
    // LookTo's rows hold the axes by column and their dot products with the
    // eye in the last row.
    AudioFrame frame;
    const Float3 right{view[0][0], view[1][0], view[2][0]};
    frame.up = {view[0][1], view[1][1], view[2][1]};
    frame.forward = {view[0][2], view[1][2], view[2][2]};
    frame.eye = (-view[3][0]) * right + (-view[3][1]) * frame.up + (-view[3][2]) * frame.forward;
    return frame;
}
