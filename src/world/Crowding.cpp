// Crowding: the pairs of overlapping bounds counted by a sweep.
#include "world/Crowding.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

constexpr int kAxes = 3;

// Bullet widens a body's bounds by its contact threshold, so that bodies
// about to touch already pair.
CrowdBounds Widened(btVector3 min, btVector3 max, CrowdRole role)
{
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    return {min - margin, max + margin, role};
}

// The pairs of bounds whose spans along `axis` overlap: for each, those
// starting before it ends, less those ending before it starts, less itself.
uint64_t OverlapsAlong(const std::vector<CrowdBounds>& bounds, int axis)
{
    std::vector<float> lows, highs;
    lows.reserve(bounds.size());
    highs.reserve(bounds.size());
    for (const CrowdBounds& b : bounds) {
        lows.push_back(b.min[axis]);
        highs.push_back(b.max[axis]);
    }
    std::sort(lows.begin(), lows.end());
    std::sort(highs.begin(), highs.end());
    uint64_t overlaps = 0;
    for (const CrowdBounds& b : bounds) {
        const auto startedBefore = std::upper_bound(lows.begin(), lows.end(), b.max[axis]) - lows.begin();
        const auto endedBefore = std::lower_bound(highs.begin(), highs.end(), b.min[axis]) - highs.begin();
        overlaps += static_cast<uint64_t>(startedBefore - endedBefore - 1);
    }
    return overlaps / 2;
}

bool Overlap(const CrowdBounds& a, const CrowdBounds& b)
{
    for (int axis = 0; axis < kAxes; ++axis)
        if (a.min[axis] > b.max[axis] || b.min[axis] > a.max[axis])
            return false;
    return true;
}

// Two dynamic bodies inside one another: along every axis their bounds
// overlap by half the smaller one's extent or more.
bool NestedPair(const CrowdBounds& a, const CrowdBounds& b)
{
    if (a.role != CrowdRole::Dynamic || b.role != CrowdRole::Dynamic)
        return false;
    for (int axis = 0; axis < kAxes; ++axis) {
        const btScalar overlap = std::min(a.max[axis], b.max[axis]) - std::max(a.min[axis], b.min[axis]);
        const btScalar smaller = std::min(a.max[axis] - a.min[axis], b.max[axis] - b.min[axis]);
        if (overlap < smaller * 0.5f)
            return false;
    }
    return true;
}

// A pair the broadphase keeps and tests each step.
bool MovingPair(CrowdRole a, CrowdRole b)
{
    return a == CrowdRole::Dynamic || b == CrowdRole::Dynamic || (a == CrowdRole::Platform && b == CrowdRole::Platform);
}

std::string Refusal(const char* what, uint64_t cap, const CrowdBounds& at)
{
    const btVector3 centre = (at.min + at.max) * 0.5f;
    char text[256];
    std::snprintf(text, sizeof text, "%s overlap in more than %llu pairs where they start (around %g %g %g); spread them out",
                  what, static_cast<unsigned long long>(cap), centre.x(), centre.y(), centre.z());
    return text;
}

// Calls `onPair` for each pair of `bounds` that overlap, until it returns
// false: a sort and one sweep along the axis where the fewest bounds
// overlap. False, with nothing swept, when more than kMaxSweptPairs overlap
// along every axis.
template <typename OnPair>
bool SweepPairs(std::vector<CrowdBounds>& bounds, OnPair onPair)
{
    int axis = 0;
    uint64_t least = std::numeric_limits<uint64_t>::max();
    for (int a = 0; a < kAxes; ++a) {
        const uint64_t overlaps = OverlapsAlong(bounds, a);
        if (overlaps < least) {
            least = overlaps;
            axis = a;
        }
    }
    if (least > kMaxSweptPairs)
        return false;
    std::sort(bounds.begin(), bounds.end(),
              [axis](const CrowdBounds& a, const CrowdBounds& b) { return a.min[axis] < b.min[axis]; });
    // The bounds begun and not yet ended along the axis, compacted as the
    // sweep passes their ends.
    std::vector<const CrowdBounds*> open;
    for (const CrowdBounds& b : bounds) {
        size_t kept = 0;
        for (const CrowdBounds* other : open) {
            if (other->max[axis] < b.min[axis])
                continue;
            open[kept++] = other;
            if (Overlap(*other, b) && !onPair(*other, b))
                return true;
        }
        open.resize(kept);
        open.push_back(&b);
    }
    return true;
}

} // namespace

CrowdRole CrowdRoleOf(EntityKind kind)
{
    switch (kind) {
    case EntityKind::Cube:
    case EntityKind::Player:
        return CrowdRole::Dynamic;
    case EntityKind::Platform:
        return CrowdRole::Platform;
    default:
        return CrowdRole::Still;
    }
}

CrowdBounds StartBoundsOf(const MapObject& object)
{
    const std::unique_ptr<btCollisionShape> shape = CreateShape(object.shape, object.dimensions);
    const CrowdRole role = CrowdRoleOf(object.kind);
    if (!shape)
        return {{0, 0, 0}, {0, 0, 0}, role};
    btVector3 min, max;
    shape->getAabb(object.start, min, max);
    const PlatformMotion& motion = object.motion;
    if (object.kind == EntityKind::Platform && motion.kind == MotionKind::Turn) {
        // It turns about its own origin, put at the centre.
        btVector3 middle;
        btScalar radius = 0;
        shape->getBoundingSphere(middle, radius);
        const btVector3 reach(radius, radius, radius);
        min.setMin(motion.centre - reach);
        max.setMax(motion.centre + reach);
    } else if (object.kind == EntityKind::Platform) {
        for (const float side : {-1.0f, 1.0f}) {
            btVector3 endMin, endMax;
            const btTransform end(object.start.getBasis(), motion.centre + motion.axis * (motion.amplitude * side));
            shape->getAabb(end, endMin, endMax);
            min.setMin(endMin);
            max.setMax(endMax);
        }
    }
    return Widened(min, max, role);
}

std::string CrowdingRefusal(std::vector<CrowdBounds> bounds)
{
    uint64_t overlapping = 0, moving = 0, nested = 0;
    std::string refusal;
    const bool swept = SweepPairs(bounds, [&](const CrowdBounds& a, const CrowdBounds& b) {
        ++overlapping;
        moving += MovingPair(a.role, b.role) ? 1 : 0;
        nested += NestedPair(a, b) ? 1 : 0;
        if (overlapping > kMaxOverlappingPairs)
            refusal = Refusal("objects", kMaxOverlappingPairs, b);
        else if (moving > kMaxMovingPairs)
            refusal = Refusal("objects that move (cubes, the player, platforms)", kMaxMovingPairs, b);
        else if (nested > kMaxNestedPairs)
            refusal = Refusal("dynamic objects lying inside one another", kMaxNestedPairs, b);
        return refusal.empty();
    });
    if (!swept)
        return "objects crowd together: more than " + std::to_string(kMaxSweptPairs) +
               " pairs of them overlap along every axis where they start; spread them out";
    return refusal;
}

std::vector<uint32_t> ProbesInsideObjects(std::span<const MapObject> objects, const std::vector<CrowdBounds>& probes)
{
    std::vector<CrowdBounds> bounds = probes;
    for (uint32_t i = 0; i < bounds.size(); ++i)
        bounds[i].tag = i;
    for (const MapObject& object : objects)
        if (object.shape != ShapeType::Plane && object.kind != EntityKind::Player)
            bounds.push_back(StartBoundsOf(object));
    std::vector<uint32_t> inside;
    SweepPairs(bounds, [&](const CrowdBounds& a, const CrowdBounds& b) {
        if ((a.role == CrowdRole::Probe) != (b.role == CrowdRole::Probe))
            inside.push_back(a.role == CrowdRole::Probe ? a.tag : b.tag);
        return true;
    });
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    return inside;
}

std::string CrowdingRefusal(std::span<const MapObject> objects)
{
    std::vector<CrowdBounds> bounds;
    bounds.reserve(objects.size());
    for (const MapObject& object : objects)
        bounds.push_back(StartBoundsOf(object));
    return CrowdingRefusal(std::move(bounds));
}
