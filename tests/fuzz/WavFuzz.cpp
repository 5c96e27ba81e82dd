// Fuzz target: any bytes through the WAV reader. Nothing may crash, read out
// of bounds or hang, and a sound it accepts holds what the audio library
// takes: one or two channels, a rate within 1000 to 192,000, whole frames of
// samples, no more than the size limit.
#include "audio/WavFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WavSound sound;
    std::string error;
    if (!ParseWav({data, size}, sound, error)) {
        if (error.empty() || !sound.samples.empty())
            std::abort();
        return 0;
    }
    const bool valid = (sound.channels == 1 || sound.channels == 2) && sound.rate >= 1000 && sound.rate <= 192000 &&
                       !sound.samples.empty() && sound.samples.size() % static_cast<size_t>(sound.channels) == 0 &&
                       sound.samples.size() * sizeof(int16_t) <= kMaxWavDataBytes * 2;
    if (!valid)
        std::abort();
    return 0;
}
