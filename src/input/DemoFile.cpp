// DemoFile: the demo's bytes, written and read field by field in
// little-endian order, every read checked against what is left.
#include "input/DemoFile.h"

#include "core/ByteStream.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'V', 'E', 'L', 'T', 'D', 'E', 'M', 'O'};
constexpr uint8_t kFrameTag = 'F';
constexpr uint8_t kEventTag = 'E';
constexpr uint8_t kEndTag = 'Z';
// One tag byte plus two 32-bit counts, 1 + 4 + 4. Fits holds this much back for every record, so
// Finish can write the end mark without checking for room.
constexpr size_t kEndMarkBytes = 9; // the tag and two counts

// ---- writing ----------------------------------------------------------------

void EncodeSettings(std::string& out, const DemoSettings& s)
{
    out.append(kMagic, sizeof kMagic);
    PutU32(out, kDemoVersion);
    PutFloat(out, s.mSensibility);
    PutFloat(out, s.xSensibility);
    for (bool flag : {s.invertMouseX, s.invertMouseY, s.invertControllerX, s.invertControllerY, s.cameraWobble})
        PutBool(out, flag);
    PutI32(out, s.cameraTarget);
    for (int32_t binding : s.bindings)
        PutI32(out, binding);
    PutU8(out, static_cast<uint8_t>(s.mapName.size()));
    out += s.mapName;
    // A missing hash is written as 0, and since this version's reader takes the field
    // unconditionally, it comes back as a present 0, not as an empty optional.
    PutU64(out, s.mapHash.value_or(0));
}

// A frame has a fixed size: tag 1, time 8, update 1, flag 1, twelve buttons 12 and seven floats
// 28, 51 bytes in all. Reordering or extending kDemoButtons or kDemoMotions changes that layout
// for writer and reader alike.
void EncodeFrame(std::string& out, const DemoFrame& f)
{
    PutU8(out, kFrameTag);
    PutDouble(out, f.dt);
    PutU8(out, static_cast<uint8_t>(f.update));
    PutBool(out, f.controlEnabled);
    for (const auto button : kDemoButtons)
        PutU8(out, static_cast<uint8_t>(f.input.*button));
    for (const DemoMotion& motion : kDemoMotions)
        PutFloat(out, f.input.*motion.field);
}

// The event's frame number is not stored; its place among the frame records carries it, and
// ReadRecords works it out again from there.
void EncodeEvent(std::string& out, const DemoEvent& e)
{
    PutU8(out, kEventTag);
    PutU8(out, static_cast<uint8_t>(e.kind));
    PutI32(out, e.value);
    for (float value : {e.x, e.y, e.z})
        PutFloat(out, value);
    PutU8(out, static_cast<uint8_t>(e.objectId.size()));
    out += e.objectId;
}

// ---- reading ----------------------------------------------------------------

bool ReadBool(ByteReader& in, bool& value)
{
    const uint8_t byte = in.U8();
    value = byte == 1;
    return byte <= 1;
}

bool ReadFloat(ByteReader& in, float& value)
{
    value = in.Float();
    return std::isfinite(value);
}

bool ReadFloats(ByteReader& in, std::initializer_list<float*> values)
{
    bool finite = true;
    for (float* value : values)
        finite = ReadFloat(in, *value) && finite;
    return finite;
}

// A map name: 1 to 64 letters, digits, '-' and '_'.
bool ReadMapName(ByteReader& in, std::string& name)
{
    const uint8_t length = in.U8();
    const uint8_t* text = nullptr;
    if (length == 0 || length > kMaxDemoObjectId || !in.Take(length, text))
        return false;
    name.assign(reinterpret_cast<const char*>(text), length);
    // Comparing with explicit ASCII ranges keeps the accepted set independent of the locale, and
    // refuses separators and dots.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

bool ReadSettings(ByteReader& in, DemoSettings& s, std::string& error)
{
    const uint8_t* magic = nullptr;
    if (!in.Take(sizeof kMagic, magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        error = "not a demo file";
        return false;
    }
    const uint32_t version = in.U32();
    // The version is judged only if it was read whole; a file cut inside it leaves the error
    // empty, and ParseDemo then reports it as truncated.
    if (in.ok && (version < kFirstDemoVersion || version > kDemoVersion)) {
        error = "demo version " + std::to_string(version) + ", this build plays versions " + std::to_string(kFirstDemoVersion) + " to " +
                std::to_string(kDemoVersion);
        return false;
    }
    bool valid = ReadFloats(in, {&s.mSensibility, &s.xSensibility});
    for (bool* flag : {&s.invertMouseX, &s.invertMouseY, &s.invertControllerX, &s.invertControllerY, &s.cameraWobble})
        valid = ReadBool(in, *flag) && valid;
    s.cameraTarget = in.I32();
    for (int32_t& binding : s.bindings)
        binding = in.I32();
    // Version 1 files carry no name and keep this default; from version 2 on the name in the file
    // replaces it.
    s.mapName = kStartMapName;
    if (version > kFirstDemoVersion)
        valid = ReadMapName(in, s.mapName) && valid;
    s.mapHash.reset();
    if (version >= kFirstHashedDemoVersion)
        s.mapHash = in.U64();
    if (in.ok && !valid)
        error = "a setting out of range";
    return valid && in.ok;
}

bool ReadFrame(ByteReader& in, DemoFrame& f)
{
    f.dt = in.Double();
    const uint8_t update = in.U8();
    // The enum has a fixed 8-bit underlying type, so it can hold any byte; the range check below
    // decides whether the value is accepted.
    f.update = static_cast<DemoUpdate>(update);
    bool valid = std::isfinite(f.dt) && f.dt >= 0.0 && f.dt <= kMaxDemoFrameTime;
    valid = update <= static_cast<uint8_t>(DemoUpdate::Full) && valid;
    valid = ReadBool(in, f.controlEnabled) && valid;
    for (const auto button : kDemoButtons) {
        const uint8_t byte = in.U8();
        valid = byte <= static_cast<uint8_t>(ButtonState::Released) && valid;
        f.input.*button = static_cast<ButtonState>(byte);
    }
    for (const DemoMotion& motion : kDemoMotions) {
        float& value = f.input.*motion.field;
        // The bound is inclusive: a stick at exactly 1.0 passes, one at 1.01 makes the record
        // damaged.
        valid = ReadFloat(in, value) && std::abs(value) <= motion.bound && valid;
    }
    return valid;
}

bool ReadEvent(ByteReader& in, DemoEvent& e)
{
    const uint8_t kind = in.U8();
    e.kind = static_cast<DemoEventKind>(kind);
    e.value = in.I32();
    bool valid = ReadFloats(in, {&e.x, &e.y, &e.z});
    valid = kind >= static_cast<uint8_t>(DemoEventKind::Reset) && kind <= static_cast<uint8_t>(DemoEventKind::Setting) && valid;
    const uint8_t length = in.U8();
    const uint8_t* id = nullptr;
    // Unlike a map name, an empty id is accepted, since resets and camera targets need no text.
    if (length > kMaxDemoObjectId || !in.Take(length, id))
        return false;
    e.objectId.assign(reinterpret_cast<const char*>(id), length);
    return valid;
}

// The records after the header, up to and including the end mark.
bool ReadRecords(ByteReader& in, Demo& demo, std::string& error)
{
    while (in.ok) {
        const uint8_t tag = in.U8();
        if (!in.ok)
            break;
        if (tag == kEndTag) {
            const uint32_t frames = in.U32();
            const uint32_t events = in.U32();
            // Both counts must match what was read and nothing may follow the end mark, so a file
            // with records lost or bytes appended is refused.
            if (in.ok && (frames != demo.frames.size() || events != demo.events.size() || !in.AtEnd())) {
                error = "the end mark does not match the records before it";
                return false;
            }
            if (in.ok)
                return true;
            break;
        }
        // Stays false for an unknown tag, which is therefore reported as a damaged record.
        bool valid = false;
        if (tag == kFrameTag) {
            valid = ReadFrame(in, demo.frames.emplace_back());
        } else if (tag == kEventTag) {
            DemoEvent& event = demo.events.emplace_back();
            // The number of frames read so far is the index of the next one: after three frames (0
            // to 2) the event gets 3 and applies before the fourth. Events thus come out ordered
            // by frame.
            event.frame = static_cast<uint32_t>(demo.frames.size());
            valid = ReadEvent(in, event);
        }
        if (in.ok && !valid) {
            error = "a damaged record at byte " + std::to_string(in.at);
            return false;
        }
    }
    error = "the file ends before its end mark (truncated)";
    return false;
}

} // namespace

bool ParseDemo(std::span<const uint8_t> bytes, Demo& demo, std::string& error)
{
    if (bytes.size() > kMaxDemoFileBytes) {
        error = "the file is larger than a demo can be";
        return false;
    }
    ByteReader in{bytes};
    // Everything is read into a local demo and moved out only at the end, so half-read records
    // from a refused file never reach the caller.
    Demo read;
    if (!ReadSettings(in, read.settings, error)) {
        if (error.empty())
            error = "the file ends before its end mark (truncated)";
        return false;
    }
    if (!ReadRecords(in, read, error))
        return false;
    demo = std::move(read);
    return true;
}

// ---- DemoWriter -------------------------------------------------------------

bool DemoWriter::Open(const std::string& path, const DemoSettings& settings, std::string& error, uint64_t largest)
{
    if (!file.Open(path, error))
        return false;
    frames = events = 0;
    written = 0;
    maxBytes = largest;
    full = false;
    record.clear();
    EncodeSettings(record, settings);
    Put(record);
    return true;
}

void DemoWriter::Put(const std::string& bytes)
{
    file.Write(bytes);
    written += bytes.size();
}

bool DemoWriter::Fits(size_t bytes) const
{
    // With a limit of 100 and 40 bytes written, a 51-byte frame just fits, as 40 + 51 + 9 is 100;
    // at 41 bytes written it does not.
    return written + bytes + kEndMarkBytes <= maxBytes;
}

void DemoWriter::WriteEvent(const DemoEvent& event)
{
    record.clear();
    EncodeEvent(record, event);
    // Once set, full stays set until the next Open, so a small record cannot slip in after a
    // larger one was dropped and leave a gap in the run.
    full = full || !Fits(record.size());
    if (full)
        return; // the next frame reports it; the end mark still fits
    Put(record);
    ++events;
}

bool DemoWriter::WriteFrame(const DemoFrame& frame, std::string& error)
{
    record.clear();
    EncodeFrame(record, frame);
    full = full || !Fits(record.size());
    if (full) {
        error = "the demo reached the largest size a demo can have";
        return false;
    }
    Put(record);
    ++frames;
    if (file.WriteError() != 0)
        error = std::strerror(file.WriteError());
    return file.WriteError() == 0;
}

bool DemoWriter::Finish(std::string& error)
{
    if (!file.IsOpen()) {
        error = "no recording is open";
        return false;
    }
    record.clear();
    PutU8(record, kEndTag);
    PutU32(record, frames);
    PutU32(record, events);
    // The counts cover only records that were handed to the file, so a recording that stopped
    // because it was full still ends with a mark that ParseDemo accepts.
    Put(record);
    return file.Commit(error);
}
