// ConfigWriter: config.ini brought up to date with the settings, written
// only on the user's word (writeconfig).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Settings;
struct SettingSpec;

// The keys the user changed while the game ran (set, reset, bind, unbind):
// the only ones writeconfig writes, so that a value the engine worked out
// (a device size that follows the window, a volume read as its nearest
// end) never lands in the file on its own.
class SettingChanges {
public:
    void Mark(const SettingSpec& spec);
    bool Marked(const SettingSpec& spec) const;
    // Every key marked, as when all of them are to be written.
    static SettingChanges All();

private:
    std::vector<bool> marked; // by place in the setting table; short means unmarked
};

// `original` with every key of `changes` that the reader takes (the first of
// its name in its section) set to its value in `settings` where the two
// differ, and the keys of `changes` it lacks whose value is not what their
// absence reads as added at the end of their section (a missing section at
// the end of the file). A replaced value keeps its quotes and an inline
// "; comment" after it. Everything else stays as written: comments, blank
// lines, order, spacing, line ends, unknown keys and sections, later
// duplicates, keys not in `changes`. With Fullscreen on the window's size,
// position and border keys are left alone (the file's stay for when it is
// off).
std::string UpdatedConfig(std::string_view original, const Settings& settings, const SettingChanges& changes);

// Writes `settings` into the file at `path` that way, whole or not at all (a
// temporary file moved over it); a missing file is created. False with the
// reason.
bool WriteConfig(const std::string& path, const Settings& settings, const SettingChanges& changes, std::string& error);
