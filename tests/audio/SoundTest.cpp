// Sound through the real audio path: the whole engine with OpenAL Soft's
// wave driver, which writes what the device would play to a file as time
// passes; frames run at 60 a second of wall time, and the samples written are
// read back. Also the sound events of demos, and the voices under a burst.
#include "app/Engine.h"
#include "audio/Voices.h"
#include "audio/WavFile.h"
#include "core/FileRead.h"
#include "core/VirtualKeys.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"
#include "world/Entity.h"
#include "world/Spawning.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

uint32_t fixedTicks = 0;
uint32_t SixtyHertz()
{
    fixedTicks += 16; // whole milliseconds; the wall clock paces the frames
    return fixedTicks;
}

// Where the wave driver writes, one file for the process: OpenAL Soft reads
// its configuration once, at the first call, so it is set up before that and
// every engine of the process writes there (ctest runs each test in a
// process of its own).
const std::filesystem::path& HeardFile()
{
    static const std::filesystem::path file = [] {
        char folder[] = "/tmp/veltrane-heard-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        const std::filesystem::path conf = std::filesystem::path(folder) / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                            << "dither = false\n"
                            << "[wave]\nfile = " << folder << "/out.wav\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        return std::filesystem::path(folder) / "out.wav";
    }();
    return file;
}

// The engine with its sound written to HeardFile() by the wave driver.
class HeardRun {
public:
    HeardRun() = default;
    HeardRun(const HeardRun&) = delete;
    HeardRun& operator=(const HeardRun&) = delete;

    ~HeardRun()
    {
        if (!finished)
            ShutdownEngine(ctx);
    }

    void Start(const std::string& audioKeys)
    {
        HeardFile();
        fixedTicks = 0;
        clock.tickSource = &SixtyHertz;
        ASSERT_TRUE(StartEngine(folder, ctx, "[display]\nWindowWidth=320\nWindowHeight=240\n[audio]\n" + audioKeys +
                                                  "\n[game]\nDebug=1\nCameraWobble=0\n"));
        started = Clock::now();
    }

    // Frames paced to 60 a second of wall time.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            RunFrame(ctx, clock);
            ++frames;
            std::this_thread::sleep_until(started + std::chrono::duration<double>(frames * kFrameSeconds));
        }
    }

    double Now() const { return frames * kFrameSeconds; }

    // The player (and the camera following) 60 m from the starting scene,
    // so that its platforms and cubes are heard only faintly.
    void WalkAway()
    {
        ctx.world.player.entity->SetTransform(Translation(0.0f, 1.0f, -60.0f));
        Frames(60);
    }

    void Key(uint16_t code, uint32_t keyMessage)
    {
        ctx.messages.Post(RawKeyMessage(code, keyMessage));
        if (keyMessage == WM_KEYDOWN)
            ctx.messages.Post(KeyDownMessage(code));
    }

    // Ends the game (the device closes, the file is complete) and reads it.
    WavSound Heard()
    {
        ShutdownEngine(ctx);
        finished = true;
        std::string bytes, error;
        WavSound sound;
        EXPECT_EQ(ReadRegularFile(HeardFile().string(), bytes, error), FileReadError::None) << error;
        EXPECT_TRUE(ParseWav({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, sound, error)) << error;
        EXPECT_EQ(sound.channels, 2);
        return sound;
    }

    EngineContext ctx;

private:
    ScratchFolder folder;
    FrameClock clock;
    Clock::time_point started;
    int frames = 0;
    bool finished = false;
};

// The loudest sample of one channel (0 left, 1 right; -1 both) between two
// times of the recording.
int Peak(const WavSound& sound, double from, double to, int channel = -1)
{
    const auto frameAt = [&](double seconds) {
        return std::clamp<size_t>(static_cast<size_t>(std::max(0.0, seconds) * sound.rate), 0, sound.samples.size() / 2);
    };
    int peak = 0;
    for (size_t f = frameAt(from); f < frameAt(to); ++f)
        for (int c = 0; c < 2; ++c)
            if (channel < 0 || channel == c)
                peak = std::max(peak, std::abs(static_cast<int>(sound.samples[f * 2 + static_cast<size_t>(c)])));
    return peak;
}

// A jump after the starting cubes have settled: the time it began and what
// was heard, with the music off.
struct JumpHeard {
    double jumpAt = 0.0;
    WavSound sound;
};

JumpHeard Jump(const std::string& volumes)
{
    HeardRun run;
    run.Start(volumes + "\nMusicVolume=0");
    run.WalkAway();
    run.Frames(90);
    JumpHeard heard{run.Now(), {}};
    run.Key(VK_SPACE, WM_KEYDOWN);
    run.Frames(4);
    run.Key(VK_SPACE, WM_KEYUP);
    run.Frames(40);
    heard.sound = run.Heard();
    return heard;
}

TEST(Sound, AJumpIsABurstNearItsFrame)
{
    const JumpHeard heard = Jump("MasterVolume=100\nFXVolume=100");
    const int before = Peak(heard.sound, heard.jumpAt - 0.8, heard.jumpAt - 0.15);
    const int burst = Peak(heard.sound, heard.jumpAt - 0.15, heard.jumpAt + 0.45);
    EXPECT_GT(burst, 2 * before) << "burst " << burst << " against " << before << " before it";
    EXPECT_GT(burst, 5000);
}

TEST(Sound, MasterVolumeZeroIsSilence)
{
    const JumpHeard heard = Jump("MasterVolume=0\nFXVolume=100");
    ASSERT_GT(heard.sound.samples.size(), 44100u);
    EXPECT_EQ(Peak(heard.sound, 0.0, 1e9), 0);
}

TEST(Sound, AQuarterOfTheEffectsVolumeIsAQuarterOfTheAmplitude)
{
    const JumpHeard full = Jump("MasterVolume=100\nFXVolume=100");
    const JumpHeard quarter = Jump("MasterVolume=100\nFXVolume=25");
    const double ratio = static_cast<double>(Peak(quarter.sound, quarter.jumpAt - 0.15, quarter.jumpAt + 0.45)) /
                         Peak(full.sound, full.jumpAt - 0.15, full.jumpAt + 0.45);
    EXPECT_NEAR(ratio, 0.25, 0.03);
}

TEST(Sound, ACubeLandingOnTheLeftIsLouderOnTheLeft)
{
    HeardRun run;
    EngineContext& ctx = run.ctx;
    run.Start("MasterVolume=100\nFXVolume=100\nMusicVolume=0");
    run.WalkAway();
    run.Frames(60);
    const AudioFrame listener = ListenerOf(ctx.transforms.ViewMatrix.m);
    const Float3 right = Cross(listener.up, listener.forward);
    const auto dropCube = [&](float side) {
        const Float3 at = listener.eye + 6.0f * side * right + 3.0f * listener.forward;
        SpawnObjects(ctx.world, {}, 1, at.x, 5.0f, at.z, L"cube");
    };
    const double leftAt = run.Now();
    dropCube(-1.0f);
    run.Frames(80);
    const double rightAt = run.Now();
    dropCube(1.0f);
    run.Frames(80);
    const WavSound sound = run.Heard();
    const int leftL = Peak(sound, leftAt, leftAt + 1.3, 0), leftR = Peak(sound, leftAt, leftAt + 1.3, 1);
    const int rightL = Peak(sound, rightAt, rightAt + 1.3, 0), rightR = Peak(sound, rightAt, rightAt + 1.3, 1);
    EXPECT_GT(leftL, 2 * leftR) << "the cube on the left: " << leftL << " left, " << leftR << " right";
    EXPECT_GT(rightR, 2 * rightL) << "the cube on the right: " << rightL << " left, " << rightR << " right";
}

TEST(Sound, AThousandCubesLandingKeepToTheVoicesAndUnderFullScale)
{
    HeardRun run;
    EngineContext& ctx = run.ctx;
    run.Start("MasterVolume=100\nFXVolume=100\nMusicVolume=100");
    run.Frames(30);
    ASSERT_TRUE(SpawnObjects(ctx.world, {}, 1000, 1.0f, 6.0f, 4.0f, L"cube"));
    run.Frames(150);
    EXPECT_GT(ctx.audio.events, 500u) << "most cubes knocked";
    EXPECT_GT(ctx.audio.dropped, 0u) << "not every knock got a voice";
    EXPECT_LE(ctx.audio.busiestVoices, kVoiceCount - kFirstEffectVoice);
    const WavSound sound = run.Heard();
    const int peak = Peak(sound, 0.0, 1e9);
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 32767 * 95 / 100) << "the mix clipped";
}

} // namespace
