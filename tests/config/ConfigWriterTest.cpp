// ConfigWriter: config.ini brought up to date in place, everything else of
// the user's file kept, and written whole or not at all.
#include "config/ConfigWriter.h"
#include "config/SettingTable.h"
#include "config/Settings.h"
#include "support/ScratchFolder.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Changes a few settings read from a config text and checks that the updated text differs only
// where it must. UpdatedConfig works on strings, so its results are compared as exact text;
// WriteConfig is tried on real files in a scratch folder. Where the text is read back, this helper
// compares it with the wanted settings key by key through SettingTable, and it goes on after a
// mismatch so that one run names every key that differs.
void ExpectSameSettings(const Settings& a, const Settings& b)
{
    for (const SettingSpec& spec : SettingTable())
        EXPECT_TRUE(SameSetting(a, b, spec)) << spec.key << ": " << FormatSetting(a, spec) << " against "
                                             << FormatSetting(b, spec);
}

// Comments, odd spacing, quotes, a duplicate key, an unknown key and an
// unknown section, a value with trailing text, a key in the wrong section.
const std::string kUsersFile = "; my settings\n"
                               "[ Display ]\n"
                               "  AAKind =  0   ; not a comment: read as 0\n"
                               "ShadKind=0\n"
                               "\n"
                               "[audio]\n"
                               "MasterVolume = \"80\"\n"
                               "MasterVolume=10\n"
                               "Reverb=on\n"
                               "[mods]\n"
                               "name=cool\n"
                               "[controls]\n"
                               "kJump=0x20\n"
                               "mSensibility=.5\n"
                               "FXVolume=3\n";

TEST(ConfigWriter, UnchangedSettingsLeaveTheFileByteForByte)
{
    // Values are compared as settings, not as text: "0   ; not a comment..." already reads as 0,
    // so its line stays, trailing text included.
    EXPECT_EQ(UpdatedConfig(kUsersFile, SettingsFrom(kUsersFile)), kUsersFile);
    // A byte order mark and CRLF line ends must survive as well.
    const std::string crlf = "\xEF\xBB\xBF[game]\r\nDebug=1\r\n";
    EXPECT_EQ(UpdatedConfig(crlf, SettingsFrom(crlf)), crlf);
}

TEST(ConfigWriter, ChangedValuesReplaceOnlyTheirTextAndReadBack)
{
    Settings changed = SettingsFrom(kUsersFile);
    // The value runs to the end of the line, so the text after the 0 goes with it, while the two
    // spaces before it stay.
    changed.AAKind = 1;
    // The first of two equal keys is the one that is read, so it takes the 44 and loses its
    // quotes; the second keeps its 10.
    changed.MasterVolume = 44;
    // Key codes are written in hex, whatever the base of the number given here.
    changed.kJump = 0x57;
    changed.mSensibility = 1.25f;
    const std::string written = UpdatedConfig(kUsersFile, changed);
    EXPECT_EQ(written, "; my settings\n"
                       "[ Display ]\n"
                       "  AAKind =  1\n"
                       "ShadKind=0\n"
                       "\n"
                       "[audio]\n"
                       "MasterVolume = 44\n"
                       "MasterVolume=10\n"
                       "Reverb=on\n"
                       "[mods]\n"
                       "name=cool\n"
                       "[controls]\n"
                       "kJump=0x57\n"
                       "mSensibility=1.25\n"
                       "FXVolume=3\n");
    // Reading back catches a value that looks right in the text but converts to something else.
    ExpectSameSettings(SettingsFrom(written), changed);
}

TEST(ConfigWriter, MissingKeysJoinTheirSectionAndMissingSectionsTheEnd)
{
    // FXVolume has to go in before [other], and the last line needs a line end before the new
    // sections can follow it. Added lines take the file's CRLF.
    const std::string file = "[audio]\r\nMasterVolume=50\r\n[other]\r\nx=1"; // CRLF, no final line end
    Settings changed = SettingsFrom(file);
    changed.FXVolume = 20;
    changed.Debug = true;
    changed.InvertMouseYAxis = true;
    const std::string written = UpdatedConfig(file, changed);
    EXPECT_EQ(written, "[audio]\r\nMasterVolume=50\r\nFXVolume=20\r\n[other]\r\nx=1\r\n"
                       "[game]\r\nDebug=1\r\n[controls]\r\nInvertMouseYAxis=1\r\n");
    ExpectSameSettings(SettingsFrom(written), changed);
    EXPECT_EQ(UpdatedConfig("", SettingsFrom("")), "") << "defaults add nothing";
}

TEST(ConfigWriter, FullscreenLeavesTheWindowKeysAlone)
{
    const std::string file = "[display]\nFullscreen=0\nWindowWidth=800\nWindowX=40\n";
    Settings changed = SettingsFrom(file);
    changed.Fullscreen = true;
    // The window keys are not read in fullscreen, so the 5000 must not replace the user's 800,
    // which counts again once fullscreen is off. No ResolutionX line is added either.
    changed.WindowWidth = changed.ResolutionX = 5000;
    EXPECT_EQ(UpdatedConfig(file, changed), "[display]\nFullscreen=1\nWindowWidth=800\nWindowX=40\n");
}

TEST(ConfigWriter, WritesWholeOrRefuses)
{
    ScratchFolder folder;
    folder.Write("config.ini", kUsersFile);
    Settings changed = SettingsFrom(kUsersFile);
    changed.ShadKind = 1;
    std::string error;
    ASSERT_TRUE(WriteConfig("config.ini", changed, error)) << error;
    // Equal offsets show that the text before the key kept its length. A key that is not found
    // gives npos, which fails the check too.
    EXPECT_EQ(folder.Read("config.ini").find("ShadKind=1\n"), kUsersFile.find("ShadKind=0\n"));
    // The temporary file must be gone after a successful write.
    EXPECT_FALSE(std::filesystem::exists("config.ini.part"));

    ASSERT_TRUE(WriteConfig("new.ini", changed, error)) << "a missing file is created";
    // A new file gets only what differs from the defaults: ShadKind, and the 80 read from the
    // user's file. Its mSensibility of .5 is the default and is left out.
    EXPECT_EQ(folder.Read("new.ini"), "[display]\nShadKind=1\n[audio]\nMasterVolume=80\n");

    std::filesystem::create_directory("folder.ini");
    EXPECT_FALSE(WriteConfig("folder.ini", changed, error));
    EXPECT_FALSE(error.empty());
    // A link is refused rather than followed or replaced; the last check shows that its target
    // still holds the earlier write.
    std::filesystem::create_symlink("config.ini", "link.ini");
    EXPECT_FALSE(WriteConfig("link.ini", changed, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(folder.Read("config.ini").find("ShadKind=1\n"), kUsersFile.find("ShadKind=0\n"));
}

} // namespace
