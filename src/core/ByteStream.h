// ByteStream: little-endian fields appended to a byte string, and read back
// off the front of a byte span with every read checked against what is left.
// The demo and save files are written and read through it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

inline void PutU8(std::string& out, uint8_t value) { out.push_back(static_cast<char>(value)); }

inline void PutU32(std::string& out, uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.append(bytes, sizeof bytes);
}

inline void PutU64(std::string& out, uint64_t value)
{
    PutU32(out, static_cast<uint32_t>(value));
    PutU32(out, static_cast<uint32_t>(value >> 32));
}

inline void PutI32(std::string& out, int32_t value) { PutU32(out, std::bit_cast<uint32_t>(value)); }
inline void PutFloat(std::string& out, float value) { PutU32(out, std::bit_cast<uint32_t>(value)); }
inline void PutDouble(std::string& out, double value) { PutU64(out, std::bit_cast<uint64_t>(value)); }
inline void PutBool(std::string& out, bool value) { PutU8(out, value ? 1 : 0); }

// Reads fields off the front of the bytes; once a read runs past the end,
// every later read fails too and gives zeros.
struct ByteReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    bool ok = true;

    bool Take(size_t count, const uint8_t*& start)
    {
        ok = ok && count <= bytes.size() - at;
        if (!ok)
            return false;
        start = bytes.data() + at;
        at += count;
        return true;
    }
    uint8_t U8()
    {
        const uint8_t* p = nullptr;
        return Take(1, p) ? p[0] : 0;
    }
    uint32_t U32()
    {
        const uint8_t* p = nullptr;
        if (!Take(4, p))
            return 0;
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
    }
    uint64_t U64()
    {
        const uint64_t low = U32();
        return low | static_cast<uint64_t>(U32()) << 32;
    }
    int32_t I32() { return std::bit_cast<int32_t>(U32()); }
    float Float() { return std::bit_cast<float>(U32()); }
    double Double() { return std::bit_cast<double>(U64()); }
    bool AtEnd() const { return at == bytes.size(); }
    size_t Left() const { return bytes.size() - at; }
};
