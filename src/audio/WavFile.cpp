// WavFile: chunk walking with every size checked against what is left.
#include "audio/WavFile.h"

#include <cstring>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p)
{
    // The bytes are joined low one first, so the result does not depend on the machine's byte
    // order or on how `p` is aligned.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

// Fills `format` even when it refuses it, so a caller may use the fields only after true.
// ConvertSamples relies on these checks: zero channels or zero bits would make it divide by zero.
bool ReadFormat(std::span<const uint8_t> chunk, Format& format, std::string& error)
{
    if (chunk.size() < 16) {
        error = "the format chunk is too short";
        return false;
    }
    uint16_t tag = U16(chunk.data());
    // The sub-format sits at bytes 24 and 25, hence the 26. A shorter extensible chunk keeps its
    // own tag and is refused as not PCM.
    if (tag == kFormatExtensible && chunk.size() >= 26)
        tag = U16(chunk.data() + 24); // the sub-format's first two bytes
    format = {U16(chunk.data() + 2), U32(chunk.data() + 4), U16(chunk.data() + 14)};
    // This chunk's own verdict: what `error` held before says nothing of it.
    std::string problem;
    if (tag != kFormatPcm)
        problem = "not PCM (format " + std::to_string(tag) + ")";
    else if (format.channels != 1 && format.channels != 2)
        problem = std::to_string(format.channels) + " channels (1 or 2 are read)";
    else if (format.bits != 8 && format.bits != 16)
        problem = std::to_string(format.bits) + "-bit samples (8 or 16 are read)";
    else if (format.rate < 1000 || format.rate > 192000)
        problem = "a rate of " + std::to_string(format.rate) + " frames a second";
    if (problem.empty())
        return true;
    error = std::move(problem);
    return false;
}

void ConvertSamples(std::span<const uint8_t> data, const Format& format, std::vector<int16_t>& samples)
{
    const size_t bytesPerSample = format.bits / 8u;
    const size_t frameBytes = bytesPerSample * format.channels;
    // Ten bytes of 16-bit stereo hold two whole frames of 4 bytes, so 4 samples come out and the
    // last 2 bytes are left.
    const size_t count = data.size() / frameBytes * format.channels; // a partial last frame is dropped
    samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data.data() + i * bytesPerSample;
        // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        samples[i] = format.bits == 8 ? static_cast<int16_t>((p[0] - 128) * 256) : static_cast<int16_t>(U16(p));
    }
}

} // namespace

// Walks the chunks from byte 12 and stops at the first "data" chunk, so whatever follows it is not
// looked at. The format has to come first, because the samples are converted as soon as they are
// met.
bool ParseWav(std::span<const uint8_t> bytes, WavSound& sound, std::string& error)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    Format format;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* header = bytes.data() + at;
        const uint32_t size = U32(header + 4);
        // The loop's condition guarantees 8 bytes from `at`, so the subtraction cannot wrap below
        // zero. Adding `size` to `at` instead could overflow where size_t has 32 bits.
        if (size > bytes.size() - at - 8) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        const std::span<const uint8_t> chunk = bytes.subspan(at + 8, size);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (!ReadFormat(chunk, format, error))
                return false;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data comes before the format";
                return false;
            }
            if (chunk.size() > kMaxWavDataBytes) {
                error = "more than " + std::to_string(kMaxWavDataBytes) + " bytes of samples";
                return false;
            }
            // Built apart and moved into `sound` only once it has samples, which leaves the
            // caller's sound alone on failure.
            WavSound read{format.channels, static_cast<int>(format.rate), {}};
            ConvertSamples(chunk, format, read.samples);
            if (read.samples.empty()) {
                error = "no samples";
                return false;
            }
            sound = std::move(read);
            return true;
        }
        at += 8 + size + (size & 1u); // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}
