// Polygons cut into triangles: convex ones as the fan around their first
// corner, concave ones (an L, a U, a spiral, a star, a maze corridor) inside
// their own outline, in any plane; degenerate and self-crossing ones without
// harm.
#include "model/PolygonTriangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using Outline = std::vector<std::pair<double, double>>;

double Cross(std::pair<double, double> o, std::pair<double, double> a, std::pair<double, double> b)
{
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

double Area(const Outline& outline)
{
    double twice = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        twice += Cross({0, 0}, outline[i], outline[(i + 1) % outline.size()]);
    return std::abs(twice) / 2;
}

// Even-odd rule; points on an edge do not count.
bool Inside(const Outline& outline, std::pair<double, double> p)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const auto [xi, yi] = outline[i];
        const auto [xj, yj] = outline[j];
        if ((yi > p.second) != (yj > p.second) && p.first < (xj - xi) * (p.second - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// The outline placed in a tilted plane: x along (1, 0, 1)/sqrt2, y along +y.
std::vector<Point3d> Tilted(const Outline& outline)
{
    std::vector<Point3d> corners;
    for (const auto& [x, y] : outline)
        corners.push_back({x / std::numbers::sqrt2, y, x / std::numbers::sqrt2});
    return corners;
}

std::vector<uint32_t> Cut(const std::vector<Point3d>& corners)
{
    ClipBudget budget;
    PolygonScratch scratch;
    std::vector<uint32_t> triangles;
    TrianglesOfPolygon(corners, budget, triangles, scratch);
    return triangles;
}

Outline Star(int points)
{
    Outline star;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = std::numbers::pi * i / points, r = i % 2 == 0 ? 2.0 : 0.7;
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return star;
}

Outline Spiral()
{
    // A square spiral corridor of width 1, walked out along one wall and back along the other.
    const Outline outer = {{0, 0}, {6, 0}, {6, 6}, {1, 6}, {1, 2}, {4, 2}, {4, 4}, {3, 4}, {3, 3}, {2, 3},
                           {2, 5}, {5, 5}, {5, 1}, {0, 1}};
    return outer;
}

struct Shape {
    const char* name;
    Outline outline;
};

const Shape kConcave[] = {
    {"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 4}, {0, 4}}},
    {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
    {"spiral", Spiral()},
    {"star", Star(7)},
    {"E", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 4}, {3, 4}, {3, 5}, {0, 5}}},
};

TEST(PolygonTriangles, ConcaveOutlinesKeepTheirShapeInAnyPlane)
{
    for (const Shape& shape : kConcave) {
        for (bool clockwise : {false, true}) {
            Outline outline = shape.outline;
            if (clockwise)
                std::reverse(outline.begin(), outline.end());
            const std::vector<uint32_t> triangles = Cut(Tilted(outline));
            ASSERT_EQ(triangles.size(), 3 * (outline.size() - 2)) << shape.name;
            double area = 0;
            for (size_t t = 0; t < triangles.size(); t += 3) {
                const auto a = outline[triangles[t]], b = outline[triangles[t + 1]], c = outline[triangles[t + 2]];
                const double twice = Cross(a, b, c);
                EXPECT_GT(twice * (clockwise ? -1 : 1), 0.0) << shape.name << ": wound as the outline";
                area += std::abs(twice) / 2;
                const std::pair<double, double> centre{(a.first + b.first + c.first) / 3,
                                                       (a.second + b.second + c.second) / 3};
                EXPECT_TRUE(Inside(outline, centre)) << shape.name << " triangle " << t / 3 << " lies outside";
            }
            EXPECT_NEAR(area, Area(outline), 1e-9 * Area(outline)) << shape.name << ": its own area";
        }
    }
}

TEST(PolygonTriangles, ConvexPolygonsGiveTheFanAroundTheFirstCorner)
{
    Outline hexagon;
    for (int i = 0; i < 6; ++i)
        hexagon.emplace_back(std::cos(i * std::numbers::pi / 3), std::sin(i * std::numbers::pi / 3));
    hexagon.insert(hexagon.begin() + 2, {(hexagon[1].first + hexagon[2].first) / 2,
                                         (hexagon[1].second + hexagon[2].second) / 2}); // a corner on an edge
    const std::vector<uint32_t> fan = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6};
    EXPECT_EQ(Cut(Tilted(hexagon)), fan);
    // A quad bent out of its plane is still cut as a fan.
    EXPECT_EQ(Cut({{0, 0, 0}, {1, 0, 0.1}, {1, 1, 0}, {0, 1, 0.1}}), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(PolygonTriangles, DegenerateAndCrossingPolygonsGetSomeTrianglesWithoutHarm)
{
    const double nan = std::nan("");
    const std::vector<std::vector<Point3d>> cases = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},                     // all on one line
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},          // one point
        {{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}},                     // a bow tie
        {{0, 0, 0}, {nan, 0, 0}, {1, 1, 0}, {0, 1, 0}},                   // not finite
        {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, -1, 0}, {1, 3, 0}}, // crossing itself twice
    };
    for (const std::vector<Point3d>& corners : cases) {
        const std::vector<uint32_t> triangles = Cut(corners);
        EXPECT_EQ(triangles.size(), 3 * (corners.size() - 2));
        for (uint32_t corner : triangles)
            EXPECT_LT(corner, corners.size());
    }
    EXPECT_TRUE(Cut({{0, 0, 0}, {1, 0, 0}}).empty());
}

TEST(PolygonTriangles, TheBudgetBoundsAHugePolygon)
{
    // A comb of 20,000 teeth: ear clipping it whole would take billions of steps.
    std::vector<Point3d> comb;
    for (int i = 0; i < 10000; ++i) {
        comb.push_back({2.0 * i, 0, 0});
        comb.push_back({2.0 * i + 1, 5, 0});
    }
    comb.push_back({20000, -1, 0});
    comb.push_back({0, -1, 0});
    ClipBudget budget;
    budget.left = 1'000'000;
    PolygonScratch scratch;
    std::vector<uint32_t> triangles;
    TrianglesOfPolygon(comb, budget, triangles, scratch);
    EXPECT_EQ(triangles.size(), 3 * (comb.size() - 2));
    EXPECT_EQ(budget.left, 0u) << "spent, and the rest cut as a fan";
}

} // namespace
