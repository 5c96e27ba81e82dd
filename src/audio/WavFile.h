// WavFile: the sounds' file format, read from outside input.
//
// RIFF/WAVE with a "fmt " chunk of PCM (format 1, or WAVE_FORMAT_EXTENSIBLE
// with the PCM sub-format), 8-bit unsigned or 16-bit signed samples, one or
// two channels, 1000 to 192,000 frames a second, and a "data" chunk; other
// chunks are skipped. Samples come out as 16-bit, interleaved by channel. A
// truncated, damaged or unsupported file is refused with what is wrong,
// never read past its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The largest sound read: ten minutes of stereo at 48 kHz in 16 bits.
inline constexpr size_t kMaxWavDataBytes = size_t{10} * 60 * 48000 * 2 * 2;

struct WavSound {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples; // interleaved by channel
};

// The sound in `bytes`; false with `error` saying what is wrong, `sound`
// then left as it was.
bool ParseWav(std::span<const uint8_t> bytes, WavSound& sound, std::string& error);
