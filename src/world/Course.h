// Course: the checkpoints a map lays out and the height a player falls past.
//
// Each update, after the physics step: a player whose body's centre is
// inside a checkpoint's box has reached it (the latest one reached is where
// it comes back); a player below the fall height comes back to that
// checkpoint, or to where it started, with its speed taken away.
#pragma once

#include "world/MapObject.h"
#include "world/PlayerCameraState.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// The fall height a map leaves out: this far below its lowest object (a
// ground plane counts by its surface).
inline constexpr float kDefaultFallDepth = 10.0f;

// The volumes by the cells of a horizontal grid, so that a player far from
// all of them looks at an empty cell, not at each volume.
class VolumeGrid {
public:
    void Build(const std::vector<CourseVolume>& volumes);
    // The volumes whose boxes hold `point`, in map order, into `inside`
    // (cleared first).
    void Holding(const std::vector<CourseVolume>& volumes, const btVector3& point, std::vector<uint32_t>& inside) const;

private:
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
    std::vector<uint32_t> wide; // volumes spanning more cells than listing them is worth
};

struct CourseState {
    float fallHeight = -1e30f;
    int32_t checkpoint = 0; // the latest reached, from 1; 0 for none (the player's start)
    VolumeGrid grid;
    std::vector<uint32_t> inside; // scratch for the update, kept to allocate nothing
};

enum class CourseEventKind : uint8_t { None, Reached, Fell };

// What the course did in an update, for the log.
struct CourseEvent {
    CourseEventKind kind = CourseEventKind::None;
    int32_t checkpoint = 0;
};

// The fall height of `map`: its own, else kDefaultFallDepth below its
// lowest object.
float FallHeightOf(const WorldMap& map);
// The course of `map`, from its start (no checkpoint reached).
void StartCourse(CourseState& course, const WorldMap& map);
// The update's checkpoint reached or fall, for the player on `map`.
CourseEvent UpdateCourse(CourseState& course, Player& player, const WorldMap& map);
