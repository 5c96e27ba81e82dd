// The map and save readers share one range for every value: each value a
// map can give, at either end of its range, loads, is saved and loads back
// from the save; just past either end the map is refused.
#include "diagnostics/Diagnostics.h"
#include "maps/MapFile.h"
#include "maps/MapLimits.h"
#include "maps/SaveFile.h"
#include "maps/WorldSaving.h"
#include "support/WorldFixture.h"
#include "world/ReplaceWorld.h"
#include "world/WorldState.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

struct Field {
    const char* section; // with the lines the object needs besides the key
    const char* key;
    ValueRange range;
    int count; // numbers the key takes, each set to the tried value
};

const Field kFields[] = {
    {"[dynamic]", "position", kCoordinateRange, 3},
    {"[ground]", "height", kCoordinateRange, 1},
    {"[static]", "rotation", kDegreesRange, 3},
    {"[static]", "size", kHalfExtentRange, 3},
    {"[static]\nshape = sphere", "size", kHalfExtentRange, 1},
    {"[static]", "colour", kColourRange, 4},
    {"[dynamic]", "mass", kMassRange, 1},
    {"[platform]\nmotion = slide", "centre", kCoordinateRange, 3},
    {"[platform]\nmotion = slide", "amplitude", kAmplitudeRange, 1},
    {"[platform]\nmotion = turn", "period", kPeriodRange, 1},
    {"[platform]\nmotion = turn", "phase", kDegreesRange, 1},
};

std::string Shortest(float value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A playable map with one more object whose `key` gives `value` (each number).
std::string MapWith(const Field& field, float value)
{
    std::string numbers;
    for (int i = 0; i < field.count; ++i)
        numbers += (i > 0 ? " " : "") + Shortest(value);
    return std::string("[player]\nposition = 0 1 0\n") + (field.section == std::string("[ground]") ? "" : "[ground]\n") +
           field.section + "\n" + field.key + " = " + numbers + "\n";
}

class MapLimits : public testing::Test {
protected:
    void SetUp() override { StartWorld(world, diagnostics); }

    // The map read, built into the world, saved and read back; the reason
    // of the first step that refused it.
    std::string SaveRoundTrip(const std::string& text)
    {
        WorldMap map;
        std::vector<std::string> warnings;
        std::string error;
        if (!ParseMap(text, "limits.map", map, warnings, error))
            return "map: " + error;
        map.name = "limits";
        ReplaceWorld(world, std::move(map));
        const std::string bytes = EncodeSave(CaptureWorld(world));
        SavedWorld save;
        if (!ParseSave({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, save, error))
            return "save: " + error;
        return {};
    }

    Diagnostics diagnostics;
    WorldState world;
};

TEST_F(MapLimits, EveryValueAtEitherEndSavesAndLoadsBack)
{
    for (const Field& field : kFields) {
        for (const float end : {field.range.low, field.range.high}) {
            const std::string text = MapWith(field, end);
            EXPECT_EQ(SaveRoundTrip(text), "") << text;
        }
    }
}

TEST_F(MapLimits, JustPastEitherEndTheMapIsRefused)
{
    for (const Field& field : kFields) {
        for (const auto& [end, outward] : {std::pair{field.range.low, -std::numeric_limits<float>::infinity()},
                                           std::pair{field.range.high, std::numeric_limits<float>::infinity()}}) {
            const std::string text = MapWith(field, std::nextafter(end, outward));
            const std::string refusal = SaveRoundTrip(text);
            EXPECT_TRUE(refusal.starts_with("map: ")) << text;
            EXPECT_NE(refusal.find(std::string(field.key) + " '"), std::string::npos) << refusal;
        }
    }
}

} // namespace
