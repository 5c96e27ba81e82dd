// WorldSaving: the world taken into a SavedWorld and written to
// Saves/NAME.vsave, and a world restored from one.
#pragma once

#include "maps/SaveFile.h"

#include <string>

struct WorldState;

inline constexpr const char* kSaveFolder = "Saves";

// "Saves/NAME.vsave".
std::string SaveFilePath(const std::string& name);
SavedWorld CaptureWorld(const WorldState& world);
// The world made anew from the save: its entities in their order, each body
// standing, moving and sleeping as saved to the bit, the platforms at their
// clocks, the player and camera records, the camera's target, the spawn
// budget used and the time carried into the next update as saved, the
// contacts found afresh. The map is the save's.
void RestoreWorld(WorldState& world, const SavedWorld& save);
// Writes the world to Saves/NAME.vsave, whole or not at all (an existing
// save of the name is replaced; a link, folder or special file never);
// false with `error`, also for a world ReadSaveFile would refuse (too many
// entities, a NaN body, a body past kStandingRange), which is not written.
// `bytes` gets the file's size.
bool WriteSaveFile(const WorldState& world, const std::string& name, size_t& bytes, std::string& error);
// Reads Saves/NAME.vsave; false with `error` and `save` left as it was.
bool ReadSaveFile(const std::string& name, SavedWorld& save, std::string& error);
