// PolygonTriangles: a polygon of any number of corners cut into triangles
// inside its own outline.
//
// A convex polygon is cut as a fan around its first corner. Any other is cut
// by ear clipping in its best-fit plane (the plane of its Newell normal), so
// a concave outline keeps its shape. A degenerate polygon (no area, corners
// not finite) gets the fan; a self-intersecting one gets some cut. The cost
// is bounded: ear clipping looks at most `ClipBudget::kSteps` corners over a
// whole mesh, and past that polygons get the fan, so a hostile file cannot
// make it quadratic in the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct Point3d {
    double x = 0, y = 0, z = 0;
};

// The corner tests ear clipping may still make, shared by a mesh's polygons.
struct ClipBudget {
    static constexpr uint64_t kSteps = 200'000'000;
    uint64_t left = kSteps;
};

struct Point2d {
    double x = 0, y = 0;
};

// What cutting a polygon works in, kept from one polygon to the next.
struct PolygonScratch {
    std::vector<Point2d> flat;  // the corners in the polygon's plane
    std::vector<uint32_t> ring; // the corners not cut off yet
};

// The polygon's triangles as corner numbers (0 to n - 1), three each, wound
// as the polygon is: n - 2 triangles, none for fewer than three corners.
void TrianglesOfPolygon(std::span<const Point3d> corners, ClipBudget& budget, std::vector<uint32_t>& triangles,
                        PolygonScratch& scratch);
