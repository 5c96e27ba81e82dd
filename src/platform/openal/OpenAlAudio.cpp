// OpenAlAudio: the audio contract on OpenAL Soft: one device and context, a
// source per voice, inverse-distance attenuation clamped near the listener.
#include "platform/Audio.h"
#include "platform/sdl/LibraryChatter.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Platform {

// Plays sounds through one OpenAL device and context, with a fixed set of sources made at opening
// and addressed by voice index. One static object holds all state: OpenAudio fills it and
// CloseAudio empties it, also after an opening that failed halfway. While it is empty, the voice
// calls do nothing. It owns the sample buffers too; callers hold plain pointers that end with
// ReleaseAudioBuffer or CloseAudio.
struct AudioBuffer {
    ALuint id = 0;
};

namespace {

struct OpenAl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // The index is the voice number.
    std::vector<ALuint> sources;
    // Each buffer is allocated on its own, so pointers given to callers survive growth of the
    // vector.
    std::vector<std::unique_ptr<AudioBuffer>> buffers;
};

OpenAl al;

// The engine's world is left-handed (+X right, +Y up, +Z ahead), OpenAL's
// right-handed: mirroring Z keeps left on the left.
ALfloat Mirrored(float z)
{
    return -z;
}

// Also covers closed audio, when there are no sources and no index passes. With 16 sources 0 to 15
// pass; -1 is refused before the cast could turn it into a huge number.
bool ValidVoice(int voice)
{
    return voice >= 0 && static_cast<size_t>(voice) < al.sources.size();
}

// A voice without a position sits at the origin relative to the listener, so distance does not
// weaken it. The position is written in both cases, or a reused source would keep its last place.
void Place(ALuint source, const VoiceSettings& s)
{
    alSourcei(source, AL_SOURCE_RELATIVE, s.positional ? AL_FALSE : AL_TRUE);
    const Float3 at = s.positional ? s.position : Float3{};
    alSource3f(source, AL_POSITION, at.x, at.y, Mirrored(at.z));
    alSourcef(source, AL_GAIN, std::max(0.0f, s.gain));
    // OpenAL rejects a pitch of zero or less; here 0 becomes 0.25 and 8 becomes 4.
    alSourcef(source, AL_PITCH, std::clamp(s.pitch, 0.25f, 4.0f));
    alSourcei(source, AL_LOOPING, s.looping ? AL_TRUE : AL_FALSE);
}

} // namespace

bool OpenAudio(int voices, std::string& reason)
{
    // A second opening keeps the existing sources, whatever count it asks for.
    if (al.device != nullptr)
        return true;
    // OpenAL Soft prints its errors for the whole run unless told not to;
    // a level the user set stays.
    if (!LibraryChatterShown())
        setenv("ALSOFT_LOGLEVEL", "0", 0);
    const QuietLibraries quiet;
    al.device = alcOpenDevice(nullptr);
    if (al.device == nullptr) {
        reason = "no audio device could be opened";
        return false;
    }
    al.context = alcCreateContext(al.device, nullptr);
    if (al.context == nullptr || alcMakeContextCurrent(al.context) != ALC_TRUE) {
        reason = "the audio library refused a context";
        CloseAudio();
        return false;
    }
    al.sources.resize(static_cast<size_t>(std::max(voices, 0)));
    // Drops any older error, so the check below speaks for alGenSources alone.
    alGetError();
    alGenSources(static_cast<ALsizei>(al.sources.size()), al.sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // No sources were made and the list still holds placeholder zeros; emptying it keeps
        // CloseAudio from stopping and deleting them.
        al.sources.clear();
        reason = "the audio library refused " + std::to_string(voices) + " voices";
        CloseAudio();
        return false;
    }
    // With a rolloff of 1 the gain is reference distance over distance: full up to the reference
    // distance, half at twice that. Past the maximum distance it stops falling but does not become
    // silent.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    for (ALuint source : al.sources) {
        alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
        alSourcef(source, AL_MAX_DISTANCE, kAudibleDistance);
        alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    }
    return true;
}

void CloseAudio()
{
    // The order matters: sources go before the buffers attached to them, both while the context is
    // current, then the context, and the device last.
    if (!al.sources.empty()) {
        alSourceStopv(static_cast<ALsizei>(al.sources.size()), al.sources.data());
        alDeleteSources(static_cast<ALsizei>(al.sources.size()), al.sources.data());
    }
    for (const auto& buffer : al.buffers)
        alDeleteBuffers(1, &buffer->id);
    alcMakeContextCurrent(nullptr);
    if (al.context != nullptr)
        alcDestroyContext(al.context);
    if (al.device != nullptr)
        alcCloseDevice(al.device);
    // Frees the AudioBuffer objects and makes AudioOpen false, so a new OpenAudio starts afresh.
    al = OpenAl{};
}

bool AudioOpen()
{
    return al.context != nullptr;
}

AudioBuffer* CreateAudioBuffer(std::span<const int16_t> samples, int channels, int rate)
{
    if (!AudioOpen() || (channels != 1 && channels != 2) || rate <= 0 || samples.empty())
        return nullptr;
    auto buffer = std::make_unique<AudioBuffer>();
    alGetError();
    alGenBuffers(1, &buffer->id);
    // OpenAL copies the samples, so the span may end after this call. The size is in bytes: 1000
    // stereo samples are 2000 bytes, or 500 frames. Only mono buffers are placed in space; stereo
    // ones play as they are.
    alBufferData(buffer->id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer->id);
        return nullptr;
    }
    al.buffers.push_back(std::move(buffer));
    return al.buffers.back().get();
}

void ReleaseAudioBuffer(AudioBuffer* buffer)
{
    // Compares addresses without reading through the pointer, so null is simply not found.
    const auto owned = std::ranges::find_if(al.buffers, [&](const auto& b) { return b.get() == buffer; });
    if (owned == al.buffers.end())
        return;
    for (ALuint source : al.sources) { // a buffer in use cannot be deleted
        ALint attached = 0;
        alGetSourcei(source, AL_BUFFER, &attached);
        if (static_cast<ALuint>(attached) == buffer->id) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
    }
    alDeleteBuffers(1, &buffer->id);
    al.buffers.erase(owned);
}

void PlayVoice(int voice, AudioBuffer* buffer, const VoiceSettings& settings)
{
    if (!ValidVoice(voice) || buffer == nullptr)
        return;
    const ALuint source = al.sources[static_cast<size_t>(voice)];
    // OpenAL refuses a new buffer on a playing or paused source, so whatever the voice was playing
    // is cut off first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer->id));
    Place(source, settings);
    alSourcePlay(source);
}

void UpdateVoice(int voice, const VoiceSettings& settings)
{
    if (ValidVoice(voice))
        Place(al.sources[static_cast<size_t>(voice)], settings);
}

void StopVoice(int voice)
{
    if (ValidVoice(voice))
        alSourceStop(al.sources[static_cast<size_t>(voice)]);
}

bool VoicePlaying(int voice)
{
    if (!ValidVoice(voice))
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(al.sources[static_cast<size_t>(voice)], AL_SOURCE_STATE, &state);
    // A paused voice counts as playing, so it is not taken for a finished one.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void PauseVoices(int first, int end, bool paused)
{
    // The end is exclusive: 4 and 8 touch voices 4 to 7. A range reaching past the last source
    // stops there.
    for (int voice = std::max(first, 0); voice < end && ValidVoice(voice); ++voice) {
        const ALuint source = al.sources[static_cast<size_t>(voice)];
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // The state is checked because alSourcePlay resumes a paused source but starts a playing
        // or stopped one from the beginning.
        if (paused && state == AL_PLAYING)
            alSourcePause(source);
        else if (!paused && state == AL_PAUSED)
            alSourcePlay(source);
    }
}

void SetListener(const Float3& position, const Float3& forward, const Float3& up, float gain)
{
    if (!AudioOpen())
        return;
    alListener3f(AL_POSITION, position.x, position.y, Mirrored(position.z));
    // OpenAL takes forward and then up in one array. Looking along +Z, (0, 0, 1) becomes (0, 0,
    // -1), which is straight ahead in OpenAL.
    const ALfloat orientation[] = {forward.x, forward.y, Mirrored(forward.z), up.x, up.y, Mirrored(up.z)};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

} // namespace Platform
