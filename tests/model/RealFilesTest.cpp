// FBX files from real tools (fixtures/real, with a README saying what each
// shows): each gives the mesh another reader finds (its points, triangles
// and bounds, in the file's own units and axes); old versions are named as
// such before anything else is read.
#include "core/FileRead.h"
#include "diagnostics/Diagnostics.h"
#include "model/FbxScene.h"
#include "model/Model.h"
#include "model/ModelImport.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

// Reads FBX fixtures and hand-built headers through ModelFromBytes and compares the resulting
// Model, or the error text, with known answers. The main test walks one table of files, checking
// point and index counts first and then bounds it works out itself from the positions. A second
// test measures area, which counts and bounds can't vouch for. The others feed headers with
// unsupported versions and go through LoadModel to see what reaches the log. Nothing is shared
// between tests but the constant table and the small helpers.
constexpr float kInf = std::numeric_limits<float>::infinity();

struct RealFile {
    const char* name;
    // Compared with the model's position count and a third of its index count. Zero triangles is a
    // valid figure: the file with two points and no triangle must still be read with success.
    size_t points, triangles;
    // Bounds over the coordinates that are numbers. A bound may be infinite, as -kInf and kInf are
    // for the NaN cube.
    Float3 min, max;
};

// The figures of an independent reader (fixtures/real/README.md).
const RealFile kRealFiles[] = {
    {"blender_279_default_6100_ascii.fbx", 8, 12, {-1, -1.000001f, -1}, {1, 1, 1}},
    {"max2009_blob_6100_ascii.fbx", 1408, 704, {-6.87918091f, -26.7039604f, 0.122810096f}, {22.9803658f, 28.6990585f, 30.2369041f}},
    {"max2009_blob_5800_ascii.fbx", 354, 704, {-6.87918091f, -26.7039604f, 0.122810096f}, {22.9803658f, 28.6990585f, 30.2369041f}},
    {"maya_bad_face_6100_ascii.fbx", 8, 7, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"max2009_blob_6100_binary.fbx", 1408, 704, {-6.87918091f, -26.7039604f, 0.122810096f}, {22.9803658f, 28.6990585f, 30.2369041f}},
    {"max2009_blob_5800_binary.fbx", 354, 704, {-6.87918091f, -26.7039604f, 0.122810096f}, {22.9803658f, 28.6990585f, 30.2369041f}},
    {"maya_audio_7500_binary.fbx", 8, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"motionbuilder_thumbnail_7700_binary.fbx", 8, 12, {-0.499999881f, -0.499999881f, -0.215589792f}, {0.499999881f, 0.499999881f, 0.215589792f}},
    {"maya_cube_big_endian_7400_binary.fbx", 8, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"maya_zero_end_7400_binary.fbx", 8, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"synthetic_empty_elements_7500_ascii.fbx", 8, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"synthetic_cube_nan_7400_ascii.fbx", 8, 12, {-0.5f, -kInf, -0.5f}, {0.5f, 0.5f, kInf}},
    {"maya_ngon_maze_segment_7700_ascii.fbx", 62, 60, {0.700000167f, -3.29999948f, -3.17637355e-22f}, {3.10000038f, -1.09999907f, -3.17637355e-22f}},
    {"blender_300_ngon_e_7400_binary.fbx", 12, 10, {-1, -1, 0}, {1, 1, 0}},
    {"blender_279_edge_vertex_7400_binary.fbx", 2, 0, {-1, -1, 0}, {1, -1, 0}},
    {"blender_282_suzanne_7400_binary.fbx", 507, 968, {-1.3671875f, -0.8515625f, -0.984375f}, {1.3671875f, 0.8515625f, 0.984375f}},
};

std::string Path(const char* name)
{
    return std::string(VELTRANE_FIXTURE_DIR) + "/real/" + name;
}

// The scene lives only for this call; callers get the model, or the error text when the result is
// false.
bool Read(const std::string& bytes, Model& model, std::string& error)
{
    Fbx::Scene scene;
    return ModelFromBytes(bytes, scene, model, error);
}

// An infinite bound is compared for equality, because infinity minus infinity is NaN and would
// fail any tolerance. Finite bounds get a relative tolerance with a floor of 1e-6: a wanted
// 30.2369 allows about 3e-5, while 0.1228 allows 1e-6.
void ExpectNear(float got, float want, const char* name)
{
    if (std::isinf(want))
        EXPECT_EQ(got, want) << name;
    else
        EXPECT_NEAR(got, want, 1e-6f * std::max(1.0f, std::abs(want))) << name;
}

TEST(RealFiles, EachGivesTheMeshAnotherReaderFinds)
{
    for (const RealFile& file : kRealFiles) {
        std::string bytes, error;
        // The two ASSERTs end the whole test at the first file that can't be read, while the
        // EXPECTs below let the remaining files run. Hence the file name in every message.
        ASSERT_EQ(ReadRegularFile(Path(file.name), bytes, error), FileReadError::None) << file.name;
        Model model;
        ASSERT_TRUE(Read(bytes, model, error)) << file.name << ": " << error;
        EXPECT_EQ(model.positions.size(), file.points) << file.name;
        EXPECT_EQ(model.indices.size(), 3 * file.triangles) << file.name;
        // Starting the lows at +inf and the highs at -inf lets the first number replace both. With
        // no number on an axis they stay so and fail against the table.
        Float3 low{kInf, kInf, kInf}, high{-kInf, -kInf, -kInf};
        for (const Float3& p : model.positions) {
            // The bindings are copies, but the pointers in them lead to low and high, so the
            // writes below reach the real bounds.
            for (auto [value, min, max] : {std::tuple<float, float*, float*>{p.x, &low.x, &high.x},
                                           std::tuple<float, float*, float*>{p.y, &low.y, &high.y},
                                           std::tuple<float, float*, float*>{p.z, &low.z, &high.z}}) {
                // A NaN coordinate takes no part in the bounds, though its point still counts in
                // positions.size(). Infinite coordinates do pass, which is how the NaN cube gets
                // its infinite bounds.
                if (!std::isnan(value)) {
                    *min = std::min(*min, value);
                    *max = std::max(*max, value);
                }
            }
        }
        for (auto [got, want] : {std::pair{low.x, file.min.x}, std::pair{low.y, file.min.y}, std::pair{low.z, file.min.z},
                                 std::pair{high.x, file.max.x}, std::pair{high.y, file.max.y}, std::pair{high.z, file.max.z}})
            ExpectNear(got, want, file.name);
    }
}

TEST(RealFiles, TheConcaveCorridorKeepsItsOwnArea)
{
    // The maze segment's 62-corner floor: the fan around its first corner
    // covered 60 times its area; cut inside its outline it is 1.2.
    std::string bytes, error;
    ReadRegularFile(Path("maya_ngon_maze_segment_7700_ascii.fbx"), bytes, error);
    Model model;
    ASSERT_TRUE(Read(bytes, model, error)) << error;
    double area = 0;
    for (size_t t = 0; t < model.indices.size(); t += 3) {
        const Float3 a = model.positions[static_cast<size_t>(model.indices[t])];
        const Float3 b = model.positions[static_cast<size_t>(model.indices[t + 1])];
        const Float3 c = model.positions[static_cast<size_t>(model.indices[t + 2])];
        // Half the cross product, made positive triangle by triangle. The absolute value is what
        // makes the test work: with signed areas, the parts of a fan outside the outline would
        // cancel and a wrong cut would also sum to 1.2.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2; // the floor lies in z = 0
    }
    EXPECT_NEAR(area, 1.2, 1e-5);
}

// Here name only labels a failure, and error is the full text expected. The bytes are a
// std::string because binary headers contain zeros.
struct OldFile {
    const char* name;
    std::string bytes;
    const char* error;
};

// Builds 67 bytes: 22 of signature, one for byte order, four of version and 40 zeros in place of
// content.
std::string BinaryHeader(uint32_t version, bool bigEndian)
{
    // The length must be given, since the literal holds a zero byte and would otherwise end after
    // 20 characters.
    std::string header("Kaydara FBX Binary  \0\x1a", 22);
    header += static_cast<char>(bigEndian ? 1 : 0);
    // Version 2500 is 0x09C4: little-endian gives C4 09 00 00, big-endian 00 00 09 C4.
    for (int i = 0; i < 4; ++i)
        header += static_cast<char>(version >> (8 * (bigEndian ? 3 - i : i)));
    return header + std::string(40, '\0');
}

TEST(RealFiles, OlderVersionsAreNamedBeforeAnyParseError)
{
    const OldFile cases[] = {
        {"ascii 2.0 with lines this reader does not take",
         "; FBX 2.0 project file\nFBXHeaderExtension: {\n FBXVersion: 2000\n}\n%%% nonsense\n", "unsupported FBX version 2000"},
        {"binary 2.5", BinaryHeader(2500, false), "unsupported FBX version 2500"},
        {"binary 2.5 big-endian", BinaryHeader(2500, true), "unsupported FBX version 2500 (big-endian)"},
        {"binary 8.0", BinaryHeader(8000, false), "unsupported FBX version 8000"},
    };
    // The whole error text is compared, so a complaint about the nonsense line or the zero filling
    // would fail the case. Version 8000 shows that too new a version is refused in the same way.
    for (const OldFile& c : cases) {
        Model model;
        std::string error;
        EXPECT_FALSE(Read(c.bytes, model, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(RealFiles, WhatIsPassedOverOrUndrawableIsLogged)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "Models");
    for (const char* name : {"synthetic_empty_elements_7500_ascii.fbx", "blender_279_edge_vertex_7400_binary.fbx"})
        std::filesystem::copy_file(Path(name), folder.Path() / "Models" / name);
    Diagnostics diagnostics;
    std::wstring logged;
    // The lambda captures nothing and gets its target through the void pointer, so logged must
    // outlive the LoadModel calls. Text is appended, so it holds the output of both loads.
    diagnostics.console = {[](void* text, LineKind, std::wstring_view piece) { *static_cast<std::wstring*>(text) += piece; },
                           &logged};
    Model model;
    LoadModel(diagnostics, model, "synthetic_empty_elements_7500_ascii.fbx");
    EXPECT_NE(logged.find(L"mesh 'Model::pCube1' has no vertices or no polygons; passed over"), std::wstring::npos)
        << logged;
    // 36 indices are the cube's 12 triangles: passing over the empty mesh didn't cost the file its
    // other one.
    EXPECT_EQ(model.indices.size(), 36u);
    // The same model is loaded again on purpose. It still holds 36 indices here, so finding none
    // afterwards shows that the old mesh was dropped.
    LoadModel(diagnostics, model, "blender_279_edge_vertex_7400_binary.fbx");
    EXPECT_NE(logged.find(L"has no triangles"), std::wstring::npos) << logged;
    EXPECT_TRUE(model.indices.empty()) << "the character is empty, as the file is";
}

} // namespace
