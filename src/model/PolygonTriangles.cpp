// PolygonTriangles: fans for convex polygons, ear clipping for the rest.
#include "model/PolygonTriangles.h"

#include <cmath>

namespace {

// Twice the signed area of a b c: positive when they turn left.
double Turn(Point2d a, Point2d b, Point2d c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

void Fan(size_t count, std::vector<uint32_t>& triangles)
{
    for (uint32_t c = 1; c + 1 < count; ++c)
        triangles.insert(triangles.end(), {0, c, c + 1});
}

// The polygon's Newell normal, of unit length; false when the polygon has
// no area or a corner is not finite.
bool NewellNormal(std::span<const Point3d> corners, Point3d& n)
{
    double nx = 0, ny = 0, nz = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point3d& a = corners[i];
        const Point3d& b = corners[(i + 1) % corners.size()];
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
    }
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!std::isfinite(length) || length == 0.0)
        return false;
    n = {nx / length, ny / length, nz / length};
    return true;
}

double Length(double x, double y, double z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// No corner turns right about the normal by more than rounding: corners in
// a straight line and the noise of a nearly flat polygon count as convex.
// The turn about the normal is the turn in the polygon's plane, so this
// needs no projection.
bool IsConvex(std::span<const Point3d> corners, const Point3d& n)
{
    constexpr double kRounding = 1e-9;
    const size_t count = corners.size();
    for (size_t i = 0; i < count; ++i) {
        const Point3d a = corners[(i + count - 1) % count], b = corners[i], c = corners[(i + 1) % count];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
        const double turn = n.x * (uy * vz - uz * vy) + n.y * (uz * vx - ux * vz) + n.z * (ux * vy - uy * vx);
        if (turn < 0.0 && turn < -kRounding * Length(ux, uy, uz) * Length(vx, vy, vz))
            return false;
    }
    return true;
}

// The corners in the plane across the normal, turning left (counter-
// clockwise) where the polygon winds around it.
void Project(std::span<const Point3d> corners, const Point3d& n, std::vector<Point2d>& flat)
{
    // Two unit axes across the normal, u x v = n.
    const double ax = std::abs(n.x) < 0.9 ? 1.0 : 0.0, ay = 1.0 - ax;
    double ux = ay * n.z, uy = -ax * n.z, uz = ax * n.y - ay * n.x; // (a x n)
    const double ul = Length(ux, uy, uz);
    ux /= ul, uy /= ul, uz /= ul;
    const double vx = n.y * uz - n.z * uy, vy = n.z * ux - n.x * uz, vz = n.x * uy - n.y * ux; // n x u
    flat.resize(corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point3d& p = corners[i];
        flat[i] = {p.x * ux + p.y * uy + p.z * uz, p.x * vx + p.y * vy + p.z * vz};
    }
}

bool InsideOrOn(Point2d p, Point2d a, Point2d b, Point2d c)
{
    return Turn(a, b, p) >= 0.0 && Turn(b, c, p) >= 0.0 && Turn(c, a, p) >= 0.0;
}

// Ear clipping over the ring of corners left (`ring`, in order): an ear is a
// left turn with no other corner inside or on it. When no ear is left (a
// self-intersecting outline) the sharpest left turn, or else any corner, is
// cut, so every pass removes one corner.
void ClipEars(const std::vector<Point2d>& flat, ClipBudget& budget, std::vector<uint32_t>& ring,
              std::vector<uint32_t>& triangles)
{
    while (ring.size() > 3) {
        const size_t n = ring.size();
        if (budget.left < n * n) {
            budget.left = 0;
            break;
        }
        size_t cut = n, sharpest = 0;
        double sharpestTurn = -INFINITY;
        for (size_t i = 0; i < n && cut == n; ++i) {
            const Point2d a = flat[ring[(i + n - 1) % n]], b = flat[ring[i]], c = flat[ring[(i + 1) % n]];
            const double turn = Turn(a, b, c);
            if (turn > sharpestTurn)
                sharpestTurn = turn, sharpest = i;
            if (turn <= 0.0)
                continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                const Point2d p = flat[ring[j]];
                const bool corner = j == i || j == (i + 1) % n || j == (i + n - 1) % n;
                empty = corner || !InsideOrOn(p, a, b, c);
            }
            budget.left -= n;
            if (empty)
                cut = i;
        }
        if (cut == n)
            cut = sharpest;
        triangles.insert(triangles.end(), {ring[(cut + n - 1) % n], ring[cut], ring[(cut + 1) % n]});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // The last three corners, or the rest as a fan once the budget is spent.
    for (size_t c = 1; c + 1 < ring.size(); ++c)
        triangles.insert(triangles.end(), {ring[0], ring[c], ring[c + 1]});
}

} // namespace

void TrianglesOfPolygon(std::span<const Point3d> corners, ClipBudget& budget, std::vector<uint32_t>& triangles,
                        PolygonScratch& scratch)
{
    triangles.clear();
    if (corners.size() < 3)
        return;
    Point3d normal;
    if (corners.size() == 3 || budget.left == 0 || !NewellNormal(corners, normal) || IsConvex(corners, normal)) {
        Fan(corners.size(), triangles);
        return;
    }
    Project(corners, normal, scratch.flat);
    scratch.ring.resize(corners.size());
    for (uint32_t i = 0; i < scratch.ring.size(); ++i)
        scratch.ring[i] = i;
    ClipEars(scratch.flat, budget, scratch.ring, triangles);
}
