// Course: what a map lays out for a game beyond its bodies: volumes the
// player passes through (checkpoints, pickups, a goal, jump pads,
// teleporters, messages) and the height a player falls past.
//
// Each update, after the physics step, the volumes the player's body has
// come to touch (its bounds overlapping their box) act once per entry: a
// checkpoint becomes where it comes back, a pickup is taken (and no longer
// drawn), a goal ends the run once enough pickups are taken, a jump pad
// throws it with its velocity, a teleporter puts it at its destination; a
// message shows its text while the player touches it. A player below the
// fall height comes back to the last checkpoint, or its start, with its
// speed taken away. The run's time counts from the map's start (or R) to
// the goal.
#pragma once

#include "world/MapObject.h"
#include "world/PlayerCameraState.h"

#include <cstdint>
#include <optional>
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
    // The volumes whose boxes overlap the box from `min` to `max`, in map
    // order, into `inside` (cleared first).
    void Touching(const std::vector<CourseVolume>& volumes, const btVector3& min, const btVector3& max,
                  std::vector<uint32_t>& inside) const;

private:
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
    std::vector<uint32_t> wide; // volumes spanning more cells than listing them is worth
};

enum class CourseEventKind : uint8_t { Reached, Fell, PickedUp, Finished, GoalNeeds, Thrown, Teleported };

// What the course did in an update, for the log and the sounds.
struct CourseEvent {
    CourseEventKind kind = CourseEventKind::Reached;
    int32_t number = 0; // the checkpoint's number (0: the start), or pickups taken
    int32_t of = 0;     // pickups in all, or the goal's need
    double seconds = 0; // the finished run's time
};

struct CourseState {
    float fallHeight = -1e30f;
    int32_t checkpoint = 0;      // the number of the latest reached, from 1; 0 for none (the start)
    std::vector<uint8_t> taken;  // per volume: a pickup taken
    int32_t pickupsTaken = 0;
    int32_t pickups = 0;         // in the map
    bool hasGoal = false;
    double runSeconds = 0.0;     // from the map's start or R, until the goal
    bool finished = false;
    std::vector<uint32_t> insideBefore; // the volumes the player was in after the last update
    // A jump pad's throw, given to the player by the next update's movement
    // (as a jump is) and again by each update until the player is off the
    // ground: at a high frame rate an update may run no physics step, and
    // the movement of a player still touching the ground would take the
    // throw back.
    std::optional<btVector3> throwPending;
    bool throwGiven = false; // given once already: a player in the air has taken it
    VolumeGrid grid;
    // Kept from update to update so that an update allocates nothing.
    std::vector<uint32_t> inside;
    std::vector<CourseEvent> events; // the last update's
};

// The fall height of `map`: its own, else kDefaultFallDepth below its
// lowest object.
float FallHeightOf(const WorldMap& map);
// The course of `map`, from its start: nothing reached or taken, no time.
void StartCourse(CourseState& course, const WorldMap& map);
// The message the player stands in (the first of the map's it touches);
// null for none.
const CourseVolume* ShownMessage(const CourseState& course, const WorldMap& map);
// The course back to its start for R, keeping what it knows of the map.
void RestartCourse(CourseState& course);
// One update of `dt` seconds for the player on `map`; what happened is in
// `course.events`. A teleporter with a heading turns the camera's orbit
// behind the player too.
void UpdateCourse(CourseState& course, Player& player, Camera& camera, const WorldMap& map, double dt);
