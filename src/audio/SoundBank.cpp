// SoundBank: opening the device and loading the WAV files.
#include "audio/SoundBank.h"

#include "audio/WavFile.h"
#include "core/FileRead.h"
#include "core/TextEncoding.h"
#include "diagnostics/Log.h"


namespace {

constexpr const char* kSoundFiles[kSoundCount] = {
    "step.wav",       "jump.wav",   "land.wav",       "hit.wav",    "platform.wav",  "console_open.wav",
    "console_close.wav", "screenshot.wav", "music.wav", "pickup.wav", "checkpoint.wav", "finish.wav",
    "jumppad.wav",    "teleport.wav"};

// The file's sound in a buffer; false with the reason.
bool LoadSound(const std::string& path, Platform::AudioBuffer*& buffer, std::string& reason)
{
    // Sized before it is read, wherever it is read from (the user's folder
    // or the installed data behind it).
    std::string bytes;
    const FileReadError read = ReadRegularFileUpTo(path, kMaxWavDataBytes + 4096, bytes, reason);
    if (read == FileReadError::TooLarge)
        reason = "larger than a sound can be";
    if (read != FileReadError::None)
        return false;
    WavSound sound;
    if (!ParseWav({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, sound, reason))
        return false;
    buffer = Platform::CreateAudioBuffer(sound.samples, sound.channels, sound.rate);
    if (buffer == nullptr)
        reason = "the audio library refused it";
    return buffer != nullptr;
}

} // namespace

void InitAudio(AudioState& audio, Diagnostics& diagnostics)
{
    std::string deviceError;
    if (!Platform::OpenAudio(kVoiceCount, deviceError)) {
        Log(diagnostics, LineKind::Warning, true, L"No sound: " + FromUtf8(deviceError) + L"; the game runs silent\n");
        return;
    }
    audio.open = true;
    for (size_t i = 0; i < kSoundCount; ++i) {
        const std::string path = std::string(kSoundFolder) + "/" + kSoundFiles[i];
        std::string reason; // each file's own
        if (!LoadSound(path, audio.buffers[i], reason))
            Log(diagnostics, LineKind::Warning, true,
                L"Could not read " + FromUtf8(path) + L": " + FromUtf8(reason) + L"; it stays silent\n");
    }
}

void ReleaseAudio(AudioState& audio)
{
    Platform::CloseAudio();
    audio.open = false;
    // Forgets the buffer pointers and voice records, so none outlives the closed device.
    audio.buffers = {};
    audio.voices = {};
}
