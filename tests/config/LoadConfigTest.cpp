// LoadConfig: defaults, widths, fallbacks and the warnings they log.
#include "config/Settings.h"
#include "diagnostics/Diagnostics.h"
#include "config/LoadConfig.h"
#include "diagnostics/Log.h"
#include "platform/Platform.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace std::string_literals;

// Runs LoadConfig on small ini texts and checks its two results, the settings and the line it
// logs. Load does the work for the tests: it writes the text into a scratch folder, loads it with
// a log open, and returns both results together. Cases that concern only fields sit in a table,
// each with its own check; the tests of warnings compare the log text after its time stamp.
// Expected window sizes are taken from the desktop of the machine running the tests, so they are
// not fixed numbers.
struct LoadedConfig {
    Settings settings;
    std::string log;
};

// Loads `content` as config.ini (no file at all when nullopt) in a scratch
// folder, with the log open so the warnings can be read back.
LoadedConfig Load(const std::optional<std::string>& content)
{
    // Must live until the log has been read; the return expression is evaluated before this object
    // is destroyed.
    ScratchFolder folder;
    if (content)
        folder.Write("config.ini", *content);
    Settings settings;
    Diagnostics diagnostics;
    // Opened before the load, so that the warnings go to log.txt, and closed before that file is
    // read back.
    OpenLogFile(diagnostics);
    LoadConfig(settings, diagnostics);
    CloseLogFile(diagnostics);
    return {settings, folder.Read("log.txt")};
}

// Asked anew at each use, as the defaults depend on the machine's desktop and cannot be written
// down here.
Platform::Rect Desktop()
{
    return Platform::DesktopRect();
}

TEST(LoadConfig, WithoutFileEveryKeyHasItsDefault)
{
    const Platform::Rect desktop = Desktop();
    // No config.ini is written at all, which differs from an empty file: the load must still fill
    // in every field.
    const Settings s = Load(std::nullopt).settings;

    EXPECT_FALSE(s.Fullscreen);
    EXPECT_EQ(s.WindowWidth, desktop.right - desktop.left);
    EXPECT_EQ(s.WindowHeight, desktop.bottom - desktop.top);
    EXPECT_EQ(s.WindowX, 0);
    EXPECT_EQ(s.WindowY, 0);
    EXPECT_FALSE(s.Borderless);
    EXPECT_FALSE(s.VSync);
    EXPECT_FALSE(s.TripleBuffering);
    // With no resolution given, the device size is that of the window, here the desktop's size.
    EXPECT_EQ(s.ResolutionX, s.WindowWidth);
    EXPECT_EQ(s.ResolutionY, s.WindowHeight);
    EXPECT_EQ(s.TexFiltering, 0);
    EXPECT_EQ(s.TexMipMap, 1);
    EXPECT_EQ(s.TexQuality, 1);
    EXPECT_EQ(s.AAKind, 0);
    EXPECT_EQ(s.AAMult, 2);
    EXPECT_EQ(s.AOKind, 0);
    EXPECT_EQ(s.AOResolution, 1024);
    EXPECT_EQ(s.ShadKind, 0);
    EXPECT_EQ(s.ShadResolution, 1024);
    EXPECT_EQ(s.Reflections, 1);
    EXPECT_EQ(s.PostProcessing, 1);
    EXPECT_EQ(s.Particles, 1);
    EXPECT_EQ(s.MiscFX, 1);
    EXPECT_FLOAT_EQ(s.RenderDistance1, 1024.0f);
    EXPECT_FLOAT_EQ(s.RenderDistance2, 1024.0f);
    EXPECT_TRUE(s.Subtitles);
    EXPECT_EQ(s.SubtitlesSettings, 1);
    EXPECT_EQ(s.MasterVolume, 50);
    EXPECT_EQ(s.DialogueVolume, 50);
    EXPECT_EQ(s.FXVolume, 50);
    EXPECT_EQ(s.MusicVolume, 50);
    EXPECT_FALSE(s.Debug);
    EXPECT_TRUE(s.Cheats);
    EXPECT_EQ(s.Difficulty, 1);
    EXPECT_TRUE(s.CameraWobble);
    EXPECT_EQ(s.LanguageMain, 1);
    EXPECT_EQ(s.LanguageAudio, 1);
    EXPECT_EQ(s.LanguageSub, 1);
    EXPECT_FLOAT_EQ(s.mSensibility, 0.5f);
    EXPECT_FLOAT_EQ(s.xSensibility, 0.5f);
    EXPECT_FALSE(s.InvertMouseXAxis);
    EXPECT_FALSE(s.InvertMouseYAxis);
    EXPECT_FALSE(s.InvertControllerXAxis);
    EXPECT_FALSE(s.InvertControllerYAxis);
    EXPECT_EQ(s.kForward, 0x57);
    EXPECT_EQ(s.kBackward, 0x53);
    EXPECT_EQ(s.kLeft, 0x41);
    EXPECT_EQ(s.kRight, 0x44);
    EXPECT_EQ(s.kSprint, 0xA0);
    EXPECT_EQ(s.kJump, 0x20);
    EXPECT_EQ(s.kAction, 0x45);
    EXPECT_EQ(s.kDevConsole, 0xC0);
    EXPECT_EQ(s.kSnapshot, 0x7B);
    EXPECT_EQ(s.kPause, 0x50);
}

TEST(LoadConfig, DerivedFieldsFollowWindowAndResolution)
{
    // Window and resolution have different shapes on purpose, so that a derived field computed
    // from the wrong pair fails.
    const Settings s = Load("[display]\nWindowWidth=1280\nWindowHeight=720\nWindowX=10\nWindowY=20\n"
                            "ResolutionX=800\nResolutionY=600\n").settings;
    EXPECT_EQ(s.clipRect.left, 10);
    EXPECT_EQ(s.clipRect.top, 20);
    // The far edges are position plus size: 10 + 1280 = 1290 and 20 + 720 = 740.
    EXPECT_EQ(s.clipRect.right, 1290);
    EXPECT_EQ(s.clipRect.bottom, 740);
    // Taken from the window, about 1.78; the resolution would give 800 / 600, about 1.33.
    EXPECT_FLOAT_EQ(s.aspectRatio, 1280.0f / 720.0f);
    // The screen edges are half the resolution on either side of a centre at zero, with up
    // positive: 800 / 2 = 400 and 600 / 2 = 300.
    EXPECT_FLOAT_EQ(s.screenLeft, -400.0f);
    EXPECT_FLOAT_EQ(s.screenRight, 400.0f);
    EXPECT_FLOAT_EQ(s.screenTop, 300.0f);
    EXPECT_FLOAT_EQ(s.screenBottom, -300.0f);
}

// The content is a std::string because one case holds a zero byte. The check is a function, so
// that each case looks only at the fields it is about.
struct ConfigCase {
    const char* name;
    std::string content;
    std::function<void(const Settings&)> check;
};

// GoogleTest finds this by argument type and prints the case's name in its messages in place of
// the raw bytes of the struct.
void PrintTo(const ConfigCase& c, std::ostream* out)
{
    *out << c.name;
}

class LoadConfigCases : public testing::TestWithParam<ConfigCase> {};

TEST_P(LoadConfigCases, GivesTheFields)
{
    GetParam().check(Load(GetParam().content).settings);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadConfigCases,
    testing::Values(
        ConfigCase{"FullscreenSkipsWindowKeys",
                   "[display]\nFullscreen=1\nWindowWidth=800\nWindowX=5\nBorderless=1\n",
                   [](const Settings& s) {
                       // The file gives a width, a position and a border setting, but once
                       // Fullscreen is on they are ignored in favour of the desktop size and the
                       // defaults.
                       EXPECT_TRUE(s.Fullscreen);
                       EXPECT_EQ(s.WindowWidth, Desktop().right);
                       EXPECT_EQ(s.WindowHeight, Desktop().bottom);
                       EXPECT_EQ(s.WindowX, 0);
                       EXPECT_FALSE(s.Borderless);
                   }},
        ConfigCase{"ZeroWidthFallsBackToDesktopAndResolutionFollows", "[display]\nWindowWidth=0\n",
                   [](const Settings& s) {
                       // The window's fallback has to come before the resolution takes its size
                       // from it; in the other order ResolutionX would end up 0.
                       EXPECT_EQ(s.WindowWidth, Desktop().right - Desktop().left);
                       EXPECT_EQ(s.ResolutionX, s.WindowWidth);
                   }},
        ConfigCase{"ZeroResolutionTakesWindowSize", "[display]\nWindowWidth=1280\nResolutionX=0\n",
                   [](const Settings& s) { EXPECT_EQ(s.ResolutionX, 1280); }},
        ConfigCase{"KeyCodesInDecimalAndHex", "[controls]\nkJump=32\nkAction=0x20\nkPause=0X51\n",
                   [](const Settings& s) {
                       // Decimal 32 and hex 0x20 are the same code, and the prefix may be written
                       // 0x or 0X.
                       EXPECT_EQ(s.kJump, 0x20);
                       EXPECT_EQ(s.kAction, 0x20);
                       EXPECT_EQ(s.kPause, 0x51);
                   }},
        ConfigCase{"KeyCodeThatIsNotANumberBindsNothing", "[controls]\nkJump=Space\n",
                   [](const Settings& s) { EXPECT_EQ(s.kJump, 0); }},
        ConfigCase{"KeyCodeKeepsAllBits", "[controls]\nkDevConsole=0x100C0\n",
                   [](const Settings& s) { EXPECT_EQ(s.kDevConsole, 0x100C0); }},
        ConfigCase{"NumberThatIsNotANumberIsZero", "[controls]\nmSensibility=abc\nxSensibility=2.25\n",
                   [](const Settings& s) {
                       // Text with no number in it gives 0 and not the default .5; the default is
                       // for values such as nan or inf, tested further down.
                       EXPECT_EQ(s.mSensibility, 0.0f);
                       EXPECT_FLOAT_EQ(s.xSensibility, 2.25f);
                   }},
        ConfigCase{"ByteKeepsLowEightBits", "[game]\nDifficulty=300\nLanguageMain=-1\n",
                   [](const Settings& s) {
                       // These fields are one byte wide and wrap: 300 - 256 = 44, and -1 becomes
                       // 255.
                       EXPECT_EQ(s.Difficulty, 44);
                       EXPECT_EQ(s.LanguageMain, 255);
                   }},
        ConfigCase{"VolumesKeepZeroToOneHundred", "[audio]\nMasterVolume=300\nFXVolume=-1\nMusicVolume=100\n",
                   [](const Settings& s) {
                       // Volumes are held to their range and do not wrap like the bytes above: 300
                       // gives 100 where wrapping would give 44, and -1 gives 0.
                       EXPECT_EQ(s.MasterVolume, 100);
                       EXPECT_EQ(s.FXVolume, 0);
                       EXPECT_EQ(s.MusicVolume, 100);
                   }},
        ConfigCase{"AnyNonZeroIntegerIsTrue", "[game]\nDebug=2\nCheats=0\n",
                   [](const Settings& s) {
                       EXPECT_TRUE(s.Debug);
                       EXPECT_FALSE(s.Cheats);
                   }},
        ConfigCase{"NegativeAndHugeSizesTakenAsTheyCome",
                   "[display]\nWindowWidth=-800\nWindowHeight=99999999999\nWindowX=2147483647\n",
                   [](const Settings& s) {
                       // Only a size of exactly 0 falls back to the desktop; a negative one is
                       // kept.
                       EXPECT_EQ(s.WindowWidth, -800);
                       // Too large for an int, so it stops at the largest int.
                       EXPECT_EQ(s.WindowHeight, 2147483647);
                       // The sums just fit: the negative width brings the right edge down from the
                       // largest int, and the bottom edge adds the largest int to a WindowY of 0.
                       EXPECT_EQ(s.clipRect.right, 2147483647 - 800);
                       EXPECT_EQ(s.clipRect.bottom, 2147483647);
                   }},
        ConfigCase{"NamesMatchWithoutCaseAndFirstOccurrenceWins",
                   "[DISPLAY]\nwindowwidth=640\nWindowWidth=800\n[Display]\nWINDOWWIDTH=900\n",
                   [](const Settings& s) { EXPECT_EQ(s.WindowWidth, 640); }},
        ConfigCase{"ByteOrderMarkCrlfBlanksAndComments",
                   "\xEF\xBB\xBF[display]\r\n; WindowWidth=1\r\n  WindowWidth =  1111 \r\nWindowHeight=\"222\"\r\n",
                   [](const Settings& s) {
                       // The byte order mark must not hide the first section, the line starting
                       // with a semicolon must not count as the first occurrence, and blanks and
                       // quotes around a value are dropped.
                       EXPECT_EQ(s.WindowWidth, 1111);
                       EXPECT_EQ(s.WindowHeight, 222);
                   }},
        ConfigCase{"KeysOutsideTheirSectionAreIgnored", "WindowWidth=640\n[game]\nWindowWidth=700\n",
                   [](const Settings& s) { EXPECT_EQ(s.WindowWidth, Desktop().right - Desktop().left); }},
        ConfigCase{"GarbageAndBinaryJunkAroundValidKeys",
                   "\x01\x02garbage line\n[[[\n=oops\n[display\nWindowX=7\n\xff\xfe\x00\x13=9\n"
                   "[display]\nWindowX=3junk\nWindowY=\n[game]\nDebug=1"s,
                   [](const Settings& s) {
                       // The 7 stands under a heading with no closing bracket and is not taken.
                       // From 3junk the leading digits are read, and an empty value gives 0. The s
                       // suffix on the text keeps the zero byte and all that follows it.
                       EXPECT_EQ(s.WindowX, 3);
                       EXPECT_EQ(s.WindowY, 0);
                       EXPECT_TRUE(s.Debug);
                   }}),
    [](const testing::TestParamInfo<ConfigCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(LoadConfig, ZeroSizesWarnOnTheLoadingLine)
{
    const std::string log =
        Load("[display]\nWindowWidth=0\nWindowHeight=0\nResolutionX=0\nResolutionY=0\n").log;
    // All warnings share the one line of the load, window sizes before device sizes. Each ends in
    // a blank and " done!" starts with one, hence the two blanks before it.
    const std::string expected =
        "Loading config files..."
        "window width cannot be 0! defaulting to desktop resolution... "
        "window height cannot be 0! defaulting to desktop resolution... "
        "device width cannot be 0! defaulting to window size... "
        "device height cannot be 0! defaulting to window size... "
        " done!\n";
    // The stamp is 11 characters long. Without this check a shorter log would make substr throw
    // instead of failing with a plain message.
    ASSERT_GE(log.size(), 11u);
    EXPECT_EQ(log.substr(11), expected); // after the "[HH:MM:SS] " stamp
}

TEST(LoadConfig, NumbersThatAreNotFiniteFallBackToTheirDefaultsWithAWarning)
{
    // Covers each way to a number that is not finite: nan, both infinities, and 1e39, which is
    // past the largest float of about 3.4e38.
    const LoadedConfig loaded =
        Load("[controls]\nmSensibility=nan\nxSensibility=-inf\n[display]\nRenderDistance1=1e39\nRenderDistance2=inf\n");
    EXPECT_EQ(loaded.settings.mSensibility, 0.5f);
    EXPECT_EQ(loaded.settings.xSensibility, 0.5f);
    EXPECT_EQ(loaded.settings.RenderDistance1, 1024.0f); // too large for a float: infinite
    EXPECT_EQ(loaded.settings.RenderDistance2, 1024.0f);
    ASSERT_GE(loaded.log.size(), 11u);
    // The warnings come in the loader's own order, not the file's: the render distances are named
    // first although [controls] comes first in the text.
    EXPECT_EQ(loaded.log.substr(11), "Loading config files..."
                                     "RenderDistance1 must be a finite number! defaulting to 1024.0... "
                                     "RenderDistance2 must be a finite number! defaulting to 1024.0... "
                                     "mSensibility must be a finite number! defaulting to .5... "
                                     "xSensibility must be a finite number! defaulting to .5... "
                                     " done!\n");
    // 1e38 is still below the float limit, so it is kept as given, with no upper bound applied.
    EXPECT_EQ(Load("[controls]\nmSensibility=1e38\n").settings.mSensibility, 1e38f) << "large but finite stays";
}

TEST(LoadConfig, AVolumePastZeroToOneHundredIsSaidInTheLog)
{
    // As a single byte -5 would wrap to 256 - 5 = 251, so it has to be held to the range before it
    // is narrowed.
    const LoadedConfig loaded = Load("[audio]\nMasterVolume=-5\n");
    EXPECT_EQ(loaded.settings.MasterVolume, 0) << "not 251, full volume";
    ASSERT_GE(loaded.log.size(), 11u);
    // The message names both the value in the file and the value used in its place.
    EXPECT_EQ(loaded.log.substr(11), "Loading config files...MasterVolume keeps 0 to 100: -5 is read as 0...  done!\n");
}

TEST(LoadConfig, ValidSizesLogOnlyTheLoadingLine)
{
    // The resolution keys are absent here. That is not the same as giving 0: the device size
    // follows the window without a warning.
    const std::string log = Load("[display]\nWindowWidth=640\nWindowHeight=480\n").log;
    ASSERT_GE(log.size(), 11u);
    EXPECT_EQ(log.substr(11), "Loading config files... done!\n");
}

} // namespace
