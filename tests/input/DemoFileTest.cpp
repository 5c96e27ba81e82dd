// The demo file: what the writer writes reads back the same, and every
// damaged file is refused whole with a reason.
#include "input/DemoFile.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

namespace {

// These tests write demos with DemoWriter into a scratch folder, read the bytes back and hand them
// to ParseDemo. The sample builders give fixed values, WriteSample turns them into a known byte
// string, and the offset constants locate its fields so that a test can alter or cut one exactly.
// Later tests drive the writer itself through size limits, an abandoned recording, a missing
// folder and a full disk. The writer is used in one order: Open, then events and frames, then
// Finish, which puts the demo at its path.
DemoSettings SampleSettings()
{
    DemoSettings s;
    s.mSensibility = 1.5f;
    s.xSensibility = 0.25f;
    // The X counterpart stays false, so a reader that swapped the two inversion flags would be
    // caught.
    s.invertMouseY = true;
    s.cameraWobble = true;
    s.cameraTarget = 7;
    // Ten codes, which take 40 bytes in the header, four for each.
    s.bindings = {0xC0, 0x7B, 0x50, 0x57, 0x53, 0x41, 0x44, 0x10, 0x20, 0x45};
    // Five letters: kMapHashAt counts on this length, so another name moves every offset behind
    // it.
    s.mapName = "tower";
    // Eight different bytes, so a wrong byte order or a lost half changes the value.
    s.mapHash = 0x8877665544332211ull;
    return s;
}

// Builds a frame that differs with i yet stays within what the reader accepts. Frame 1, for
// instance, has dt 0.001000001, update kind 1, control disabled and button states running 1, 2, 3,
// 4, 0, 1 and so on.
DemoFrame SampleFrame(int i)
{
    DemoFrame f;
    f.dt = 0.001 * i + 1e-9; // not a whole millisecond: every bit must survive
    f.update = static_cast<DemoUpdate>(i % 3);
    f.controlEnabled = i % 2 == 0;
    // States cycle through 0 to 4, shifted by the button's index, so neighbouring buttons differ
    // and two swapped fields show up.
    for (size_t b = 0; b < std::size(kDemoButtons); ++b)
        f.input.*kDemoButtons[b] = static_cast<ButtonState>((static_cast<size_t>(i) + b) % 5);
    for (size_t a = 0; a < std::size(kDemoMotions); ++a) {
        // A bound above 1 marks mouse motion, which gets large values (37.5 for i = 1, a = 0). The
        // other motions must stay within full deflection and get -0.5 to 0.5.
        const bool mouse = kDemoMotions[a].bound > 1.0f;
        f.input.*kDemoMotions[a].field = mouse ? static_cast<float>(i) * 37.5f - static_cast<float>(a)
                                              : 0.25f * static_cast<float>(i % 5) - 0.5f;
    }
    return f;
}

// The id adds four bytes to kEventBytes, so this event takes 23 bytes in the file. The huge z is
// still finite and must be accepted.
DemoEvent SpawnAt(float x)
{
    DemoEvent e;
    e.kind = DemoEventKind::Spawn;
    e.value = 30;
    e.x = x;
    e.y = -2.5f;
    e.z = 1e30f;
    e.objectId = "cube";
    return e;
}

// A file of three frames with a reset before the first, a spawn and a camera
// target before the third; its bytes.
std::string WriteSample(const ScratchFolder& folder)
{
    DemoWriter writer;
    std::string error;
    const std::string path = (folder.Path() / "sample.vdemo").string();
    // EXPECT and not ASSERT, since gtest's fatal assertions need a function that returns void.
    EXPECT_TRUE(writer.Open(path, SampleSettings(), error)) << error;
    // A default event is a Reset. WriteEvent returns no result; an event that fails to fit is
    // reported by the next WriteFrame.
    writer.WriteEvent({});
    EXPECT_TRUE(writer.WriteFrame(SampleFrame(0), error));
    EXPECT_TRUE(writer.WriteFrame(SampleFrame(1), error));
    writer.WriteEvent(SpawnAt(4.0f));
    DemoEvent target;
    target.kind = DemoEventKind::CameraTarget;
    target.value = -3;
    writer.WriteEvent(target);
    EXPECT_TRUE(writer.WriteFrame(SampleFrame(2), error));
    // The end mark is written here, and until this succeeds the demo isn't at its path to be read.
    EXPECT_TRUE(writer.Finish(error)) << error;
    return folder.Read("sample.vdemo");
}

bool Parse(const std::string& bytes, Demo& demo, std::string& error)
{
    return ParseDemo({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, demo, error);
}

// Magic, version, two sensitivities, five single bytes, camera target and bindings: 69 bytes, so
// the map name's length byte is at offset 69.
constexpr size_t kMapNameAt = 8 + 4 + 4 + 4 + 5 + 4 + 40;
// Past the length byte and the five letters of "tower": offset 75.
constexpr size_t kMapHashAt = kMapNameAt + 1 + 5;
constexpr size_t kHeaderBytes = kMapHashAt + 8;
// Record tag, kind, value, three floats and the id's length byte: 19 bytes, with the id's
// characters extra. No frame number is stored; it follows from the frames that precede the event.
constexpr size_t kEventBytes = 1 + 1 + 4 + 12 + 1;
// Record tag, dt, update kind, control flag, 12 button bytes and seven floats: 51 bytes.
constexpr size_t kFrameBytes = 1 + 8 + 1 + 1 + 12 + 28;

TEST(DemoFile, WhatIsWrittenReadsBackBitForBit)
{
    ScratchFolder folder;
    const std::string bytes = WriteSample(folder);
    Demo demo;
    std::string error;
    ASSERT_TRUE(Parse(bytes, demo, error)) << error;

    const DemoSettings expected = SampleSettings();
    EXPECT_EQ(demo.settings.mSensibility, expected.mSensibility);
    EXPECT_EQ(demo.settings.xSensibility, expected.xSensibility);
    EXPECT_TRUE(demo.settings.invertMouseY);
    EXPECT_FALSE(demo.settings.invertMouseX);
    EXPECT_TRUE(demo.settings.cameraWobble);
    EXPECT_EQ(demo.settings.cameraTarget, 7);
    EXPECT_EQ(demo.settings.bindings, expected.bindings);
    EXPECT_EQ(demo.settings.mapName, "tower");
    EXPECT_EQ(demo.settings.mapHash, expected.mapHash);

    ASSERT_EQ(demo.frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const DemoFrame want = SampleFrame(i);
        const DemoFrame& got = demo.frames[static_cast<size_t>(i)];
        // Compared as bits, so that even a difference that == would forgive, such as the sign of a
        // zero, fails.
        EXPECT_EQ(std::bit_cast<uint64_t>(got.dt), std::bit_cast<uint64_t>(want.dt)) << i;
        EXPECT_EQ(got.update, want.update) << i;
        EXPECT_EQ(got.controlEnabled, want.controlEnabled) << i;
        for (const auto button : kDemoButtons)
            EXPECT_EQ(got.input.*button, want.input.*button) << i;
        for (const DemoMotion& motion : kDemoMotions)
            EXPECT_EQ(got.input.*motion.field, want.input.*motion.field) << i;
    }
    ASSERT_EQ(demo.events.size(), 3u);
    EXPECT_EQ(demo.events[0].kind, DemoEventKind::Reset);
    EXPECT_EQ(demo.events[0].frame, 0u);
    EXPECT_EQ(demo.events[1].kind, DemoEventKind::Spawn);
    EXPECT_EQ(demo.events[1].frame, 2u) << "an event is applied before the frame that follows it";
    EXPECT_EQ(demo.events[1].value, 30);
    EXPECT_EQ(demo.events[1].z, 1e30f);
    EXPECT_EQ(demo.events[1].objectId, "cube");
    EXPECT_EQ(demo.events[2].kind, DemoEventKind::CameraTarget);
    EXPECT_EQ(demo.events[2].value, -3);
    // 83 + 57 + 4 + 153 + 9 = 306 bytes; the 4 is the spawn's id "cube" and the 9 is the end mark.
    // The damage cases rely on these offsets, so a changed layout should fail here first.
    EXPECT_EQ(bytes.size(), kHeaderBytes + 3 * kEventBytes + 4 + 3 * kFrameBytes + 9) << "the layout changed";
}

// Overwrites four bytes, low byte first, as the file stores its numbers. The caller must keep at +
// 4 within the string.
void PutU32At(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// A file of the version before the map's hash (the shipped tour.vdemo is
// one) reads the same, with no hash to check.
TEST(DemoFile, AVersion2FileReadsWithoutAMapHash)
{
    ScratchFolder folder;
    std::string bytes = WriteSample(folder);
    // The version follows the eight bytes of magic.
    PutU32At(bytes, 8, 2);
    // The hash has to go as well, or its bytes would be read as the first records.
    bytes.erase(kMapHashAt, 8);
    Demo demo;
    std::string error;
    ASSERT_TRUE(Parse(bytes, demo, error)) << error;
    EXPECT_EQ(demo.settings.mapName, "tower");
    EXPECT_FALSE(demo.settings.mapHash.has_value());
    EXPECT_EQ(demo.frames.size(), 3u);
}

// One way to spoil a good file. The lambdas in the table capture nothing, which lets them convert
// to this plain function pointer.
struct DamageCase {
    const char* name;
    void (*damage)(std::string& bytes);
    const char* reason; // a piece of the error
};

// Offsets in the sample: header, reset event, frame 0, frame 1, spawn event.
constexpr size_t kFrame0 = kHeaderBytes + kEventBytes;
// 83 + 19 + 51 = 153. Within a frame, dt is at +1 to +8, the update kind at +9, the control flag
// at +10, the buttons from +11 and the motions from +23.
constexpr size_t kFrame1 = kFrame0 + kFrameBytes;
// 153 + 51 = 204; the event's kind is at +1 and its id length at +18.
constexpr size_t kSpawn = kFrame1 + kFrameBytes;

// Each row damages its own copy of the sample. Since dt is stored low byte first, its sign and
// upper exponent bits are at +8: 0xBF there makes it negative, while 0x40 with 0xAC at +7 makes it
// about 3,630 seconds. The end mark's last eight bytes are the frame count, then the event count.
const DamageCase kDamageCases[] = {
    {"empty", [](std::string& b) { b.clear(); }, "not a demo file"},
    {"cut inside the magic", [](std::string& b) { b.resize(5); }, "not a demo file"},
    {"cut inside the version", [](std::string& b) { b.resize(10); }, "truncated"},
    {"cut inside the settings", [](std::string& b) { b.resize(30); }, "truncated"},
    {"cut after the header", [](std::string& b) { b.resize(kHeaderBytes); }, "truncated"},
    {"cut inside a frame", [](std::string& b) { b.resize(kFrame1 + 20); }, "truncated"},
    {"cut inside a spawn's id", [](std::string& b) { b.resize(kSpawn + kEventBytes + 2); }, "truncated"},
    {"cut before the end mark", [](std::string& b) { b.resize(b.size() - 9); }, "truncated"},
    {"cut inside the end mark", [](std::string& b) { b.resize(b.size() - 3); }, "truncated"},
    {"wrong magic", [](std::string& b) { b[0] = 'X'; }, "not a demo file"},
    {"wrong version", [](std::string& b) { PutU32At(b, 8, 4); }, "demo version 4"},
    {"version 0", [](std::string& b) { PutU32At(b, 8, 0); }, "demo version 0"},
    {"an empty map name", [](std::string& b) { b[kMapNameAt] = 0; }, "setting"},
    {"a map name that leaves Maps/", [](std::string& b) { b[kMapNameAt + 1] = '/'; }, "setting"},
    {"a map name past the file", [](std::string& b) { b[kMapNameAt] = 64; b.resize(kMapNameAt + 9); }, "truncated"},
    {"cut inside the map's hash", [](std::string& b) { b.resize(kMapHashAt + 3); }, "truncated"},
    {"huge frame count", [](std::string& b) { PutU32At(b, b.size() - 8, 0xFFFFFFFFu); }, "end mark"},
    {"huge event count", [](std::string& b) { PutU32At(b, b.size() - 4, 0x7FFFFFFFu); }, "end mark"},
    {"bytes after the end mark", [](std::string& b) { b += "F"; }, "end mark"},
    {"unknown record", [](std::string& b) { b[kFrame1] = 'Q'; }, "damaged record"},
    {"a frame time that is NaN",
     [](std::string& b) {
         // All eight bytes of dt are replaced, low byte first.
         for (size_t i = 0; i < 8; ++i)
             b[kFrame1 + 1 + i] = static_cast<char>(std::bit_cast<uint64_t>(std::nan("")) >> (8 * i));
     },
     "damaged record"},
    {"a negative frame time", [](std::string& b) { b[kFrame1 + 8] = static_cast<char>(0xBF); }, "damaged record"},
    {"an hour-long frame", [](std::string& b) { b[kFrame1 + 8] = 0x40; b[kFrame1 + 7] = static_cast<char>(0xAC); }, "damaged record"},
    {"an update kind past the last", [](std::string& b) { b[kFrame1 + 9] = 3; }, "damaged record"},
    {"a flag that is not 0 or 1", [](std::string& b) { b[kFrame1 + 10] = 2; }, "damaged record"},
    {"a button state past Released", [](std::string& b) { b[kFrame1 + 11] = 5; }, "damaged record"},
    {"an infinite mouse motion", [](std::string& b) { PutU32At(b, kFrame1 + 23, 0x7F800000u); }, "damaged record"},
    {"a mouse motion past 32 bits", [](std::string& b) { PutU32At(b, kFrame1 + 23, std::bit_cast<uint32_t>(4.3e9f)); }, "damaged record"},
    {"a stick past full deflection", [](std::string& b) { PutU32At(b, kFrame1 + 35, std::bit_cast<uint32_t>(1.0001f)); }, "damaged record"},
    {"an unknown event kind", [](std::string& b) { b[kSpawn + 1] = 9; }, "damaged record"},
    {"a spawn id longer than any", [](std::string& b) { b[kSpawn + kEventBytes - 1] = static_cast<char>(200); }, "damaged record"},
    {"a setting that is NaN", [](std::string& b) { PutU32At(b, 12, 0x7FC00000u); }, "setting"},
};

TEST(DemoFile, EveryDamagedFileIsRefusedWholeWithItsReason)
{
    ScratchFolder folder;
    const std::string good = WriteSample(folder);
    // Expectations inside the loop don't stop it, so one run lists every case that fails.
    for (const DamageCase& c : kDamageCases) {
        std::string bytes = good;
        c.damage(bytes);
        Demo demo;
        demo.settings.cameraTarget = 99; // what was there before stays
        std::string error;
        EXPECT_FALSE(Parse(bytes, demo, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(demo.settings.cameraTarget, 99) << c.name;
        EXPECT_TRUE(demo.frames.empty()) << c.name;
    }
}

TEST(DemoFile, ARecordingStopsGrowingWhereItCouldStillBeRead)
{
    ScratchFolder folder;
    const std::string path = (folder.Path() / "long.vdemo").string();
    DemoWriter writer;
    std::string error;
    // The limit is 83 + 2 * 51 + 9 = 194 bytes: two frames fill it exactly once the end mark is
    // counted, so the writer must hold those nine bytes back from the start.
    ASSERT_TRUE(writer.Open(path, SampleSettings(), error, kHeaderBytes + 2 * kFrameBytes + 9));
    EXPECT_TRUE(writer.WriteFrame(SampleFrame(1), error));
    EXPECT_TRUE(writer.WriteFrame(SampleFrame(2), error));
    EXPECT_FALSE(writer.WriteFrame(SampleFrame(3), error)) << "a third frame would leave no room for the end mark";
    EXPECT_NE(error.find("largest size"), std::string::npos) << error;
    // Being full is no failure of the recording: Finish still has to close a readable file.
    ASSERT_TRUE(writer.Finish(error)) << error;
    Demo demo;
    ASSERT_TRUE(Parse(folder.Read("long.vdemo"), demo, error)) << error;
    EXPECT_EQ(demo.frames.size(), 2u);
}

TEST(DemoFile, AnEventThatWouldNotFitEndsTheRecordingAndTheFileStaysReadable)
{
    ScratchFolder folder;
    const std::string path = (folder.Path() / "full.vdemo").string();
    // 163 bytes. After the header, one frame and the reserved end mark, 20 are left, while the
    // spawn needs 19 + 4 = 23.
    const uint64_t largest = kHeaderBytes + kFrameBytes + 9 + 20; // room for a frame, not for a spawn
    DemoWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, SampleSettings(), error, largest));
    EXPECT_TRUE(writer.WriteFrame(SampleFrame(1), error));
    writer.WriteEvent(SpawnAt(4.0f));
    EXPECT_FALSE(writer.WriteFrame(SampleFrame(2), error)) << "the event did not fit: the file is full";
    EXPECT_NE(error.find("largest size"), std::string::npos) << error;
    ASSERT_TRUE(writer.Finish(error)) << error;
    const std::string bytes = folder.Read("full.vdemo");
    EXPECT_LE(bytes.size(), largest);
    Demo demo;
    ASSERT_TRUE(Parse(bytes, demo, error)) << error;
    EXPECT_EQ(demo.frames.size(), 1u);
    // The spawn must be dropped whole; a part of it before the end mark would make the file
    // unreadable.
    EXPECT_TRUE(demo.events.empty());
}

// A recording that never finishes (the game crashed, the disk filled) leaves
// the demo that was there before, and no partial file.
TEST(DemoFile, AnUnfinishedRecordingLeavesTheFileThatWasThere)
{
    ScratchFolder folder;
    folder.Write("open.vdemo", "the demo of before");
    const std::string path = (folder.Path() / "open.vdemo").string();
    {
        // The inner scope destroys the writer without Finish, and its destructor has to clear away
        // the partial file before the checks below.
        DemoWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open(path, SampleSettings(), error));
        ASSERT_TRUE(writer.WriteFrame(SampleFrame(1), error));
    } // never finished
    EXPECT_EQ(folder.Read("open.vdemo"), "the demo of before");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "open.vdemo.part"));
}

TEST(DemoFile, AFolderThatCannotBeWrittenIsReportedAtOpen)
{
    ScratchFolder folder;
    DemoWriter writer;
    std::string error;
    // The parent folder doesn't exist, so the failure must come here and not after a whole session
    // has been recorded.
    EXPECT_FALSE(writer.Open((folder.Path() / "missing" / "x.vdemo").string(), SampleSettings(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(writer.IsOpen());
}

TEST(DemoFile, AFullDiskFailsTheRecordingAndKeepsTheFileThatWasThere)
{
    ScratchFolder folder;
    folder.Write("full.vdemo", "the demo of before");
    DemoWriter writer;
    std::string error;
    // Opened before the limit is set, so that it is the writing that fails.
    ASSERT_TRUE(writer.Open((folder.Path() / "full.vdemo").string(), SampleSettings(), error)) << error;
    bool failed = false;
    {
        const FileSizeLimit full(4096);
        // 4,096 bytes hold about 80 frames, but buffered output can report the failure later;
        // 1,000 frames come to some 51,000 bytes. The loop stops at the first failure.
        for (int i = 0; i < 1000 && !failed; ++i) // past stdio's buffer
            failed = !writer.WriteFrame(SampleFrame(i), error);
        // Finish stands first so that || can't skip it when a frame has already failed. It must
        // also leave the "too large" reason in place for the check below.
        failed = !writer.Finish(error) || failed;
    }
    EXPECT_TRUE(failed);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(folder.Read("full.vdemo"), "the demo of before");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "full.vdemo.part"));
}

} // namespace
