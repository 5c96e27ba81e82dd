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

// Checks that UpdatedConfig edits the text of an ini file in place and that WriteConfig does the
// same to a file on disk. A test reads settings from a text with SettingsFrom, changes some
// fields, marks keys with Marked, and compares the whole resulting text. Two of them also read
// that text back and compare it with the intended settings through ExpectSameSettings, which goes
// over the whole setting table. A changed field and a marked key are separate things: a value is
// written only if its key is marked and it differs from what the file already gives.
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
                               "  AAKind =  0   ; a comment that stays\n"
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

// The keys the console changed: the only ones written.
SettingChanges Marked(std::initializer_list<const char*> keys)
{
    SettingChanges changes;
    // The result of FindSetting is dereferenced unchecked, so each name here has to be a key of
    // the setting table.
    for (const char* key : keys)
        changes.Mark(*FindSetting(key));
    return changes;
}

TEST(ConfigWriter, UnchangedSettingsLeaveTheFileByteForByte)
{
    // Run with no key marked and with all of them: a mark alone must not rewrite a value the file
    // already reads as, or "80" would lose its quotes and .5 its spelling.
    for (const SettingChanges& changes : {SettingChanges{}, SettingChanges::All()}) {
        EXPECT_EQ(UpdatedConfig(kUsersFile, SettingsFrom(kUsersFile), changes), kUsersFile);
        // The byte order mark and the CRLF line ends have to come through untouched as well.
        const std::string crlf = "\xEF\xBB\xBF[game]\r\nDebug=1\r\n";
        EXPECT_EQ(UpdatedConfig(crlf, SettingsFrom(crlf), changes), crlf);
    }
}

TEST(ConfigWriter, ChangedValuesReplaceOnlyTheirTextAndReadBack)
{
    // Starting from the file's own values means that only the four fields set below differ from
    // it.
    Settings changed = SettingsFrom(kUsersFile);
    changed.AAKind = 1;
    changed.MasterVolume = 44;
    changed.kJump = 0x57;
    changed.mSensibility = 1.25f;
    const std::string written =
        UpdatedConfig(kUsersFile, changed, Marked({"AAKind", "MasterVolume", "kJump", "mSensibility"}));
    // Only the first MasterVolume changes, since the first occurrence is the one that is read; the
    // later 10 stays. The key code is written in hex, and the FXVolume under the wrong section is
    // left alone.
    EXPECT_EQ(written, "; my settings\n"
                       "[ Display ]\n"
                       "  AAKind =  1   ; a comment that stays\n"
                       "ShadKind=0\n"
                       "\n"
                       "[audio]\n"
                       "MasterVolume = \"44\"\n"
                       "MasterVolume=10\n"
                       "Reverb=on\n"
                       "[mods]\n"
                       "name=cool\n"
                       "[controls]\n"
                       "kJump=0x57\n"
                       "mSensibility=1.25\n"
                       "FXVolume=3\n");
    // Compares all settings, so a change that slipped into an unmarked key would be caught too.
    ExpectSameSettings(SettingsFrom(written), changed);
}

// A replaced value keeps what is written around it: quotes, an inline
// comment, the blanks before it.
TEST(ConfigWriter, AReplacedValueKeepsItsQuotesAndComment)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Debug=0 ; off for now", "Debug=1 ; off for now"},
        {"Debug = '0'   ;quoted", "Debug = '1'   ;quoted"},
        {"Debug=0;x", "Debug=1;x"},
        {"Debug=", "Debug=1"},
        {"Debug=;empty", "Debug=1;empty"},
        {"Debug=\"\"", "Debug=\"1\""},
    };
    // Each line is the only one in its section and reads as Debug off. In the last three the value
    // is empty, so the new digit is inserted right after the equals sign, before the comment, or
    // between the quotes.
    for (const auto& [line, updated] : cases) {
        const std::string file = std::string("[game]\n") + line + "\n";
        Settings changed = SettingsFrom(file);
        changed.Debug = true;
        EXPECT_EQ(UpdatedConfig(file, changed, Marked({"Debug"})), std::string("[game]\n") + updated + "\n") << line;
    }
}

// What the engine worked out and the user never set stays out of the file:
// a device size that follows the window, a volume the file gives past its
// range, a key another key's change would have dragged along.
TEST(ConfigWriter, OnlyKeysTheUserChangedAreWritten)
{
    const std::string file = "[display]\nWindowWidth=800\n[audio]\nMasterVolume=300\n";
    Settings changed = SettingsFrom(file);
    // The file has no ResolutionX, so the device width is taken from the window width and has to
    // be worked out again when that changes.
    ASSERT_TRUE(changed.ResolutionXFollows);
    changed.WindowWidth = 640;
    FollowFallbacks(changed);
    EXPECT_EQ(changed.ResolutionX, 640) << "the device follows the window";
    // The file's 300 is held to 100 on reading, so setting 100 is no change and the text 300
    // stays.
    changed.MasterVolume = 100;
    // Changed but left out of both sets of marks below, so no FXVolume line may appear.
    changed.FXVolume = 20;
    EXPECT_EQ(UpdatedConfig(file, changed, Marked({"WindowWidth"})), "[display]\nWindowWidth=640\n[audio]\nMasterVolume=300\n");
    EXPECT_EQ(UpdatedConfig(file, changed, Marked({"WindowWidth", "ResolutionX", "MasterVolume"})),
              "[display]\nWindowWidth=640\n[audio]\nMasterVolume=300\n")
        << "marked, a following size and a value the file already reads as such change nothing";
}

TEST(ConfigWriter, MissingKeysJoinTheirSectionAndMissingSectionsTheEnd)
{
    const std::string file = "[audio]\r\nMasterVolume=50\r\n[other]\r\nx=1"; // CRLF, no final line end
    Settings changed = SettingsFrom(file);
    changed.FXVolume = 20;
    changed.Debug = true;
    changed.InvertMouseYAxis = true;
    const std::string written = UpdatedConfig(file, changed, Marked({"FXVolume", "Debug", "InvertMouseYAxis"}));
    // FXVolume goes in at the end of [audio], before [other]. The unfinished last line x=1 first
    // gets a line end, or [game] would be glued to it. New lines use CRLF as the file does.
    EXPECT_EQ(written, "[audio]\r\nMasterVolume=50\r\nFXVolume=20\r\n[other]\r\nx=1\r\n"
                       "[game]\r\nDebug=1\r\n[controls]\r\nInvertMouseYAxis=1\r\n");
    ExpectSameSettings(SettingsFrom(written), changed);
    EXPECT_EQ(UpdatedConfig("", SettingsFrom(""), SettingChanges::All()), "") << "defaults add nothing";
}

TEST(ConfigWriter, FullscreenLeavesTheWindowKeysAlone)
{
    const std::string file = "[display]\nFullscreen=0\nWindowWidth=800\nWindowX=40\n";
    Settings changed = SettingsFrom(file);
    changed.Fullscreen = true;
    // Stands for sizes that differ from the file's while in fullscreen. Even with all keys marked,
    // 800 must survive for the return to a window, and no ResolutionX line is added.
    changed.WindowWidth = changed.ResolutionX = 5000;
    EXPECT_EQ(UpdatedConfig(file, changed, SettingChanges::All()),
              "[display]\nFullscreen=1\nWindowWidth=800\nWindowX=40\n");
}

TEST(ConfigWriter, WritesWholeOrRefuses)
{
    ScratchFolder folder;
    folder.Write("config.ini", kUsersFile);
    Settings changed = SettingsFrom(kUsersFile);
    changed.ShadKind = 1;
    const SettingChanges changes = Marked({"ShadKind"});
    std::string error;
    ASSERT_TRUE(WriteConfig("config.ini", changed, changes, error)) << error;
    // The search text has the same length in both strings, so equal positions mean that the new
    // value sits where the old one was. The position in kUsersFile is a real one, so a missing key
    // fails here.
    EXPECT_EQ(folder.Read("config.ini").find("ShadKind=1\n"), kUsersFile.find("ShadKind=0\n"));
    // No partly written file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists("config.ini.part"));

    ASSERT_TRUE(WriteConfig("new.ini", changed, changes, error)) << "a missing file is created";
    // A missing file counts as empty text, so only the marked key and its section are written,
    // although the settings also hold the volumes and keys of kUsersFile.
    EXPECT_EQ(folder.Read("new.ini"), "[display]\nShadKind=1\n");

    std::filesystem::create_directory("folder.ini");
    EXPECT_FALSE(WriteConfig("folder.ini", changed, changes, error));
    EXPECT_FALSE(error.empty());
    // A link is refused even though it leads to a regular file that could be written.
    std::filesystem::create_symlink("config.ini", "link.ini");
    EXPECT_FALSE(WriteConfig("link.ini", changed, changes, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(folder.Read("config.ini").find("ShadKind=1\n"), kUsersFile.find("ShadKind=0\n"));
}

} // namespace
