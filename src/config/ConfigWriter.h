// ConfigWriter: config.ini brought up to date with the settings, written
// only on the user's word (writeconfig).
#pragma once

#include <string>
#include <string_view>

struct Settings;

// `original` with every key the reader takes (the first of its name in its
// section) set to its value in `settings` where the two differ, and the keys
// it lacks whose value is not their default added at the end of their
// section (a missing section at the end of the file). Everything else stays
// as written: comments, blank lines, order, spacing, quotes' absence, line
// ends, unknown keys and sections, later duplicates. With Fullscreen on the
// window's size, position and border keys are left alone (the file's stay
// for when it is off).
std::string UpdatedConfig(std::string_view original, const Settings& settings);

// Writes `settings` into the file at `path` that way, whole or not at all (a
// temporary file moved over it); a missing file is created. False with the
// reason.
bool WriteConfig(const std::string& path, const Settings& settings, std::string& error);
