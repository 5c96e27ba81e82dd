// FBX import: the fixtures written by a modelling tool, small files of every
// form written here (binary with 32- and 64-bit records, ASCII), the mapping
// and reference modes, the choice of mesh, the log lines and bad files.
#include "console/DevConsole.h"
#include "core/FileRead.h"
#include "diagnostics/Diagnostics.h"
#include "model/FbxTestFiles.h"
#include "model/Model.h"
#include "model/ModelImport.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

std::string Fixture(const std::string& name)
{
    std::string bytes, error;
    ReadRegularFile(std::string(VELTRANE_FIXTURE_DIR) + "/" + name, bytes, error);
    return bytes;
}

class ModelImport : public testing::Test {
protected:
    // The log's lines reach a console, where the test reads them with kinds.
    void SetUp() override
    {
        std::filesystem::create_directory("Models");
        diagnostics.console = console.Sink();
    }

    // Writes Models/<name> and loads it into `model`.
    void Load(const std::string& bytes, const std::string& name = "test.fbx")
    {
        folder.Write("Models/" + name, bytes);
        LoadModel(diagnostics, model, name);
    }

    // The `back`-th logged line from the end (0 the last) with its kind
    // prefix, as "&#0k" and the text.
    std::wstring LastLine(size_t back = 0) const
    {
        if (console.lines.size() <= back)
            return L"";
        std::wstring line = console.lines[console.lines.size() - 1 - back];
        while (line.size() > 8 && line.compare(0, 3, L"&#0") == 0 && line.compare(4, 3, L"&#0") == 0)
            line.erase(0, 4); // an empty piece's prefix before the line's own
        return line;
    }

    // The line before the fixed rule's warning about the tiny test models.
    std::wstring LoadedLine() const
    {
        return LastLine(LastLine().find(L"ModelFit=1") != std::wstring::npos ? 1 : 0);
    }

    ScratchFolder folder;
    Diagnostics diagnostics;
    DevConsole console;
    Model model;
};

TEST_F(ModelImport, CubeFixtureSharesItsEightControlPointsAndReversesTheWinding)
{
    const std::string bytes = Fixture("cube_tri.fbx");
    ASSERT_FALSE(bytes.empty());
    Load(bytes, "cube_tri.fbx");
    EXPECT_EQ(model.indices.size(), 36u);
    EXPECT_EQ(model.positions.size(), 8u);
    EXPECT_EQ(model.normals.size(), 8u);
    EXPECT_EQ(model.uvs.size(), 8u);
    for (const Float3& p : model.positions) {
        EXPECT_EQ(std::abs(p.x), 1.0f);
        EXPECT_EQ(std::abs(p.z), 1.0f);
    }
    EXPECT_EQ(LoadedLine(), L"&#05Loaded FBX scene from file 'cube_tri.fbx' (FBX v7.4.0)");

    Fbx::Document document;
    Fbx::Scene scene;
    std::string error;
    ASSERT_TRUE(Fbx::ReadDocument(bytes, document, error) && Fbx::BuildScene(std::move(document), scene, error)) << error;
    const auto& corners = scene.meshes.at(0).polygonVertices;
    EXPECT_EQ(model.indices[0], corners[2]);
    EXPECT_EQ(model.indices[1], corners[1]);
    EXPECT_EQ(model.indices[2], corners[0]);
}

TEST_F(ModelImport, LargerFixtureAndUvFixtureLoad)
{
    Load(Fixture("monkey_tri.fbx"), "monkey.fbx");
    EXPECT_EQ(model.indices.size(), 2904u);
    EXPECT_EQ(model.positions.size(), 507u);
    Load(Fixture("plane_uv.fbx"), "plane.fbx");
    EXPECT_EQ(model.indices.size(), 6u);
    ASSERT_EQ(model.uvs.size(), 4u);
    for (const Float2& uv : model.uvs) {
        EXPECT_GE(uv.u, 0.0f);
        EXPECT_LE(uv.u, 1.0f);
    }
}

// ---- the three forms give one model -------------------------------------------

struct FormCase {
    const char* name;
    std::string (*write)(const std::vector<TestObject>&);
};

class Forms : public ModelImport, public testing::WithParamInterface<FormCase> {};

TEST_P(Forms, QuadMeshGivesItsFanTrianglesInEveryForm)
{
    TestObject quad;
    quad.mesh.points = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, -0.5, 0.5, 0};
    quad.mesh.corners = {0, 1, 2, -4, 4, -1, 0, 1, 2, 3, -5}; // a quad, a polygon of 2, a convex pentagon
    Load(GetParam().write({quad}));
    // Fan triangles, each reversed: (2, 1, 0), (3, 2, 0); the pentagon's three.
    const LargeArray<int32_t> expected = {2, 1, 0, 3, 2, 0, 2, 1, 0, 3, 2, 0, 4, 3, 0};
    EXPECT_EQ(model.indices, expected);
    EXPECT_EQ(model.positions.size(), 5u);
    EXPECT_EQ(model.positions[4].x, -0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Fbx, Forms,
    testing::Values(FormCase{"binary_32bit_records", [](const std::vector<TestObject>& o) { return BinaryFbx(o, 7400); }},
                    FormCase{"binary_64bit_records", [](const std::vector<TestObject>& o) { return BinaryFbx(o, 7500); }},
                    FormCase{"binary_uncompressed", [](const std::vector<TestObject>& o) { return BinaryFbx(o, 7400, false); }},
                    FormCase{"ascii", [](const std::vector<TestObject>& o) { return AsciiFbx(o); }}),
    [](const testing::TestParamInfo<FormCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ModelImport, VersionOfA64BitFileIsLogged)
{
    Load(BinaryFbx({{TestObject::Kind::Mesh, Triangle()}}, 7500));
    EXPECT_EQ(LoadedLine(), L"&#05Loaded FBX scene from file 'test.fbx' (FBX v7.5.0)");
}

// ---- normals and texture coordinates ------------------------------------------------

struct ElementCase {
    const char* name;
    TestElement normals, uvs;
    std::vector<Float3> expectedNormals; // per control point; empty: none
    std::vector<Float2> expectedUvs;
};

class Elements : public ModelImport, public testing::WithParamInterface<ElementCase> {};

TEST_P(Elements, MappingAndReferenceModes)
{
    const ElementCase& c = GetParam();
    TestObject object{TestObject::Kind::Mesh, Triangle()};
    object.mesh.normals = c.normals;
    object.mesh.uvs = c.uvs;
    Load(AsciiFbx({object}));
    ASSERT_EQ(model.normals.size(), c.expectedNormals.size());
    for (size_t i = 0; i < c.expectedNormals.size(); ++i) {
        EXPECT_EQ(model.normals[i].x, c.expectedNormals[i].x) << i;
        EXPECT_EQ(model.normals[i].y, c.expectedNormals[i].y) << i;
        EXPECT_EQ(model.normals[i].z, c.expectedNormals[i].z) << i;
    }
    ASSERT_EQ(model.uvs.size(), c.expectedUvs.size());
    for (size_t i = 0; i < c.expectedUvs.size(); ++i) {
        EXPECT_FLOAT_EQ(model.uvs[i].u, c.expectedUvs[i].u) << i;
        EXPECT_FLOAT_EQ(model.uvs[i].v, c.expectedUvs[i].v) << i;
    }
}

const std::vector<double> kThreeNormals = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const std::vector<double> kThreeUvs = {0.25, 0.75, 0.5, 0.5, 1, 0};
const TestElement kNone{};

INSTANTIATE_TEST_SUITE_P(
    Modes, Elements,
    testing::Values(
        ElementCase{"normals_by_control_point_direct", {"ByVertice", "Direct", kThreeNormals, {}}, kNone,
                    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}},
        ElementCase{"normals_by_polygon_vertex_index_to_direct", {"ByPolygonVertex", "IndexToDirect", kThreeNormals, {2, 0, 1}}, kNone,
                    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {}},
        ElementCase{"normals_by_polygon", {"ByPolygon", "Direct", {0, 0, -1}, {}}, kNone,
                    {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {}},
        ElementCase{"normals_all_same", {"AllSame", "Direct", {0, 1, 0}, {}}, kNone,
                    {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}, {}},
        ElementCase{"normals_index_past_the_array_give_none", {"ByPolygonVertex", "IndexToDirect", kThreeNormals, {0, 9, 1}}, kNone,
                    {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}}, {}},
        // U mirrored: (0.25, 0.75) becomes (0.75, 0.75).
        ElementCase{"uvs_by_control_point_direct", kNone, {"ByVertice", "Direct", kThreeUvs, {}},
                    {}, {{0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}}},
        ElementCase{"uvs_by_control_point_index_to_direct", kNone, {"ByVertice", "IndexToDirect", kThreeUvs, {1, 1, 0}},
                    {}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.75f}}},
        ElementCase{"uvs_by_polygon_vertex_index_to_direct", kNone, {"ByPolygonVertex", "IndexToDirect", kThreeUvs, {2, 1, 0}},
                    {}, {{0, 0}, {0.5f, 0.5f}, {0.75f, 0.75f}}},
        ElementCase{"uvs_index_reference_gives_none", kNone, {"ByVertice", "Index", kThreeUvs, {0, 1, 2}}, {}, {}},
        ElementCase{"uvs_by_polygon_give_none", kNone, {"ByPolygon", "Direct", kThreeUvs, {}}, {}, {}}),
    [](const testing::TestParamInfo<ElementCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ModelImport, LastCornerOfAControlPointWins)
{
    TestObject object;
    object.mesh.points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    object.mesh.corners = {0, 1, -3, 1, 3, -3}; // points 1 and 2 are shared
    object.mesh.normals = {"ByPolygonVertex", "Direct", {0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6}, {}};
    Load(BinaryFbx({object}));
    ASSERT_EQ(model.normals.size(), 4u);
    EXPECT_EQ(model.normals[1].z, 4.0f);
    EXPECT_EQ(model.normals[2].z, 6.0f);
    EXPECT_EQ(model.normals[0].z, 1.0f);
}

// Each triangle corner keeps the normal the file gives that corner, in the
// order of the model's indices (turned clockwise), also where faces share a
// point, and through a polygon's fan.
TEST_F(ModelImport, EachTriangleCornerKeepsItsOwnNormal)
{
    const struct {
        const char* name;
        std::vector<int32_t> corners;
        std::vector<float> expectedZ; // of each corner's normal, in index order
        bool sharedPointsDiffer;      // a point's corners have different normals
    } cases[] = {
        {"two triangles sharing an edge", {0, 1, -3, 1, 3, -3}, {3, 2, 1, 6, 5, 4}, true},
        {"a quad's fan", {0, 1, 3, -3}, {3, 2, 1, 4, 3, 1}, false},
    };
    for (const auto& c : cases) {
        TestObject object;
        object.mesh.points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
        object.mesh.corners = c.corners;
        std::vector<double> normals;
        for (size_t i = 0; i < c.corners.size(); ++i)
            normals.insert(normals.end(), {0.0, 0.0, static_cast<double>(i + 1)});
        object.mesh.normals = {"ByPolygonVertex", "Direct", normals, {}};
        Load(BinaryFbx({object}));
        // A corner's own normal, else (every corner having its point's) the point's.
        const auto cornerNormalZ = [this](size_t i) {
            return model.cornerNormals.empty() ? model.normals.at(static_cast<size_t>(model.indices[i])).z
                                               : model.cornerNormals.at(i).z;
        };
        ASSERT_EQ(model.indices.size(), c.expectedZ.size()) << c.name;
        EXPECT_EQ(model.cornerNormals.empty(), !c.sharedPointsDiffer) << c.name;
        for (size_t i = 0; i < c.expectedZ.size(); ++i)
            EXPECT_EQ(cornerNormalZ(i), c.expectedZ[i]) << c.name << " corner " << i;
    }
    TestObject bare;
    bare.mesh = Triangle();
    Load(BinaryFbx({bare}));
    EXPECT_TRUE(model.cornerNormals.empty()) << "a file without normals gives none";

    // A smooth mesh: every corner has its point's normal, which the points
    // hold; no normal per corner is kept.
    TestObject smooth;
    smooth.mesh.points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    smooth.mesh.corners = {0, 1, -3, 1, 3, -3};
    std::vector<double> normals;
    for (int32_t corner : smooth.mesh.corners) {
        const int32_t point = corner < 0 ? -corner - 1 : corner;
        normals.insert(normals.end(), {0.0, 0.0, 1.0 + point});
    }
    smooth.mesh.normals = {"ByPolygonVertex", "Direct", normals, {}};
    Load(BinaryFbx({smooth}));
    EXPECT_TRUE(model.cornerNormals.empty());
    ASSERT_EQ(model.normals.size(), 4u);
    for (size_t point = 0; point < 4; ++point)
        EXPECT_EQ(model.normals[point].z, 1.0f + static_cast<float>(point)) << point;
}

// ---- which mesh ---------------------------------------------------------------------------

TEST_F(ModelImport, OnlyTheFirstTopLevelMeshInChildOrder)
{
    TestObject first{TestObject::Kind::Mesh, Triangle()};
    TestObject second{TestObject::Kind::Mesh, Triangle()};
    second.mesh.points[0] = 42;
    Load(BinaryFbx({{TestObject::Kind::Null, {}}, first, second}));
    ASSERT_EQ(model.positions.size(), 3u);
    EXPECT_EQ(model.positions[0].x, 0.0f);
}

TEST_F(ModelImport, MeshBelowTheFirstLevelIsNotFound)
{
    Load(AsciiFbx({{TestObject::Kind::Null, {}}, {TestObject::Kind::NestedMesh, Triangle()}}));
    EXPECT_TRUE(model.indices.empty());
    EXPECT_EQ(LastLine(), L"&#03FBX scene 'test.fbx' has no mesh among the root's children");
}

// ---- failures: the model stays as it was, one warning says why ---------------------------

TEST_F(ModelImport, EmptyNameAndMissingFile)
{
    LoadModel(diagnostics, model, "");
    EXPECT_EQ(LastLine(), L"&#03Could not open FBX scene from null path!");
    LoadModel(diagnostics, model, "absent.fbx");
    EXPECT_EQ(LastLine(), L"&#03Call to FbxImporter::Initialize() failed! error: file not found");
    std::filesystem::create_directory("Models/folder.fbx");
    LoadModel(diagnostics, model, "folder.fbx");
    EXPECT_EQ(LastLine(), L"&#03Call to FbxImporter::Initialize() failed! error: Is a directory"); // the system's own words
    EXPECT_TRUE(model.positions.empty());
}

TEST_F(ModelImport, CornerNamingAMissingControlPointLeavesTheModelAsItWas)
{
    Load(BinaryFbx({{TestObject::Kind::Mesh, Triangle()}}));
    ASSERT_EQ(model.indices.size(), 3u);
    TestObject bad{TestObject::Kind::Mesh, Triangle()};
    bad.mesh.corners = {0, 1, -4}; // control point 3 of 3
    Load(BinaryFbx({bad}));
    EXPECT_EQ(LastLine(), L"&#03FBX mesh in 'test.fbx' is unusable: polygon 0 names control point 3 of 3");
    EXPECT_EQ(model.indices.size(), 3u);
}

TEST_F(ModelImport, ReloadDiscardsTheCachedDrawBatches)
{
    model.drawBatches.resize(2);
    Load(BinaryFbx({{TestObject::Kind::Mesh, Triangle()}}));
    EXPECT_TRUE(model.drawBatches.empty());
}

struct DamageCase {
    const char* name;
    std::string (*damage)(std::string);
    const char* reason; // part of the logged error
};

class Damaged : public ModelImport, public testing::WithParamInterface<DamageCase> {};

// A one-triangle binary file, uncompressed so that arrays sit at known places.
std::string Plain() { return BinaryFbx({{TestObject::Kind::Mesh, Triangle()}}, 7400, false); }

size_t ArrayAt(const std::string& file, char type)
{
    // The first array of that type: its type byte, then count, encoding, length.
    const size_t vertices = file.find("Vertices");
    return file.find(type, vertices);
}

TEST_P(Damaged, GivesTheInitialiseLineWithAReason)
{
    Load(GetParam().damage(Plain()));
    const std::wstring line = LastLine();
    EXPECT_EQ(line.rfind(L"&#03Call to FbxImporter::Initialize() failed! error: ", 0), 0u) << std::string(line.begin(), line.end());
    EXPECT_NE(line.find(std::wstring(GetParam().reason, GetParam().reason + std::strlen(GetParam().reason))),
              std::wstring::npos)
        << std::string(line.begin(), line.end());
    EXPECT_TRUE(model.positions.empty());
}

std::string Truncated(std::string file) { return file.substr(0, file.size() / 2); }
std::string HugeArrayCount(std::string file)
{
    const uint32_t count = 0x40000000;
    std::memcpy(&file[ArrayAt(file, 'd') + 1], &count, 4);
    return file;
}
std::string OffsetPastTheEnd(std::string file)
{
    const uint32_t end = 0x7FFFFFFF;
    std::memcpy(&file[27], &end, 4);
    return file;
}
std::string BadZlib(std::string file)
{
    const size_t at = ArrayAt(file, 'd');
    const uint32_t compressed = 1;
    std::memcpy(&file[at + 5], &compressed, 4); // raw doubles read as zlib data
    return file;
}
std::string ZlibBomb(std::string file)
{
    // Claim 2^28 doubles behind 72 bytes of compressed data.
    const size_t at = ArrayAt(file, 'd');
    const uint32_t count = 1u << 28, compressed = 1;
    std::memcpy(&file[at + 1], &count, 4);
    std::memcpy(&file[at + 5], &compressed, 4);
    return file;
}
std::string DeepNesting(std::string)
{
    std::string text = "FBXHeaderExtension: {\nFBXVersion: 7400\n}\n";
    for (int i = 0; i < 200; ++i)
        text += "N: {\n";
    return text;
}
std::string UnknownPropertyType(std::string file)
{
    file[ArrayAt(file, 'd')] = 'Q';
    return file;
}
std::string NotFbx(std::string) { return "hello, world"; }

std::string CompressedArrayShorterThanItsStream(std::string)
{
    std::string file = BinaryFbx({{TestObject::Kind::Mesh, Triangle()}}, 7400, true);
    const size_t at = file.find("PolygonVertexIndex") + std::strlen("PolygonVertexIndex"); // its 'i' array
    uint32_t count = 0;
    std::memcpy(&count, &file[at + 1], 4);
    --count; // the stream holds one corner more than the polygon list says
    std::memcpy(&file[at + 1], &count, 4);
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, Damaged,
    testing::Values(DamageCase{"truncated", Truncated, "end"},
                    DamageCase{"huge_array_count", HugeArrayCount, "array"},
                    DamageCase{"offset_past_the_end", OffsetPastTheEnd, "offset"},
                    DamageCase{"bad_zlib_data", BadZlib, "compressed"},
                    DamageCase{"compressed_stream_longer_than_its_array", CompressedArrayShorterThanItsStream, "compressed"},
                    DamageCase{"zlib_bomb_size", ZlibBomb, "array length"},
                    DamageCase{"deep_nesting", DeepNesting, "deeply"},
                    DamageCase{"unknown_property_type", UnknownPropertyType, "unknown property type 'Q'"},
                    DamageCase{"not_fbx", NotFbx, "line 1"}),
    [](const testing::TestParamInfo<DamageCase>& testInfo) { return std::string(testInfo.param.name); });

// ---- cost at scale and hostile values ---------------------------------------

TEST_F(ModelImport, TheModelHoldsOnlyThePointsItsPolygonsName)
{
    TestObject object;
    for (int i = 0; i < 3000; ++i)
        object.mesh.points.insert(object.mesh.points.end(), {static_cast<double>(i), 0, 0});
    object.mesh.corners = {2999, 0, -1501}; // points 2999, 0 and 1500 of 3000
    Load(BinaryFbx({object}));
    ASSERT_EQ(model.positions.size(), 3u);
    EXPECT_EQ(model.positions.capacity(), 3u) << "no room kept for the points not drawn";
    EXPECT_EQ(model.positions[0].x, 0.0f);
    EXPECT_EQ(model.positions[1].x, 1500.0f);
    EXPECT_EQ(model.positions[2].x, 2999.0f);
    // (2999, 0, 1500) reversed, in the kept points' numbering.
    EXPECT_EQ(model.indices, (LargeArray<int32_t>{1, 0, 2}));
}

// Compressed arrays are inflated straight into the lists that keep the file's
// element type (points, corners, indices) and through a buffer into those
// that convert it (normals and UVs, doubles in the file, floats here).
TEST_F(ModelImport, CompressedArraysMatchTheRawOnes)
{
    TestObject object;
    TestMesh& mesh = object.mesh;
    mesh.normals = {"ByVertice", "Direct", {}, {}};
    mesh.uvs = {"ByPolygonVertex", "IndexToDirect", {}, {}};
    for (int i = 0; i < 30000; ++i) { // 90,000 doubles in each of points and normals
        mesh.points.insert(mesh.points.end(), {i * 0.5, -i * 0.25, i % 7 * 1.0});
        mesh.normals.direct.insert(mesh.normals.direct.end(), {i % 3 * 0.1, 0.7, i * 1e-5});
        mesh.uvs.direct.insert(mesh.uvs.direct.end(), {i * 1e-4, 0.3});
        mesh.uvs.index.push_back(29999 - i);
    }
    for (int32_t i = 0; i + 2 < 30000; i += 3)
        mesh.corners.insert(mesh.corners.end(), {i, i + 1, -(i + 2) - 1});
    Load(BinaryFbx({object}, 7500, true));
    const Model compressed = model;
    Load(BinaryFbx({object}, 7500, false));
    ASSERT_EQ(compressed.positions.size(), 30000u);
    EXPECT_EQ(compressed.indices, model.indices);
    ASSERT_EQ(compressed.normals.size(), model.normals.size());
    ASSERT_EQ(compressed.uvs.size(), model.uvs.size());
    for (size_t i = 0; i < model.positions.size(); ++i) {
        ASSERT_EQ(compressed.positions[i].x, model.positions[i].x) << i;
        ASSERT_EQ(compressed.normals[i].z, model.normals[i].z) << i;
        ASSERT_EQ(compressed.uvs[i].u, model.uvs[i].u) << i;
    }
    EXPECT_EQ(model.normals[29999].z, static_cast<float>(29999 * 1e-5));
    EXPECT_EQ(model.uvs[29999].u, 1.0f - static_cast<float>(0 * 1e-4)) << "the last corner takes the first UV";
}

TEST_F(ModelImport, AsciiFileWithAByteOrderMarkLoads)
{
    Load("\xEF\xBB\xBF" + AsciiFbx({{TestObject::Kind::Mesh, Triangle()}}));
    EXPECT_EQ(model.indices.size(), 3u);
    EXPECT_EQ(LoadedLine(), L"&#05Loaded FBX scene from file 'test.fbx' (FBX v7.4.0)");
}

// An ASCII array's stated length only sizes its buffer: an array stating
// more numbers than it has, even billions, or fewer, loads the numbers it
// has.
TEST_F(ModelImport, AsciiArraysLoadTheNumbersTheyHoldWhateverLengthTheyState)
{
    const std::string file = AsciiFbx({{TestObject::Kind::Mesh, Triangle()}});
    for (const std::string stated : {"*1 {", "*4000000000 {", "*18446744073709551615 {", "*99999999999999999999 {"}) {
        std::string changed = file;
        for (size_t at = changed.find("*"); at != std::string::npos; at = changed.find("*", at + 1))
            changed.replace(at, changed.find('{', at) + 1 - at, stated);
        Load(changed);
        EXPECT_EQ(model.indices.size(), 3u) << stated;
        EXPECT_EQ(model.positions.size(), 3u) << stated;
    }
}

// Files of a few megabytes whose nodes and properties would take hundreds:
// refused by the memory budget before the memory is taken.
TEST_F(ModelImport, NodesAndPropertiesPastTheMemoryBudgetAreRefused)
{
    for (const std::string& file : {BinaryNodeOfOneByteProperties(5'200'000), AsciiOfEmptyNodes(3'500'000)}) {
        Load(file);
        const std::wstring expected = L"&#03Call to FbxImporter::Initialize() failed! error: file takes more memory "
                                      L"than the reader allows" + std::wstring(file[0] == 'K' ? L" at byte " : L" on line ");
        EXPECT_EQ(LastLine().rfind(expected, 0), 0u) << "refused, with where it stopped";
        EXPECT_TRUE(model.positions.empty());
    }
}

// Writes `file` with every "7777" spelt as `number`.
std::string WithNumber(std::string file, const std::string& number)
{
    for (size_t at = file.find("7777"); at != std::string::npos; at = file.find("7777", at + number.size()))
        file.replace(at, 4, number);
    return file;
}

// Numbers that are no index: a fraction, past 32 bits, negative, infinite or
// NaN, as an ASCII file may spell them.
class HostileIndex : public ModelImport, public testing::WithParamInterface<const char*> {};

// An index array entry that is no index into its values gives no value, like
// a negative one.
TEST_P(HostileIndex, GivesNoNormalOrUv)
{
    TestObject object{TestObject::Kind::Mesh, Triangle()};
    object.mesh.normals = {"ByPolygonVertex", "IndexToDirect", kThreeNormals, {7777, 0, 1}};
    object.mesh.uvs = {"ByPolygonVertex", "IndexToDirect", kThreeUvs, {7777, 0, 1}};
    Load(WithNumber(AsciiFbx({object}), GetParam()));
    ASSERT_EQ(model.normals.size(), 3u);
    EXPECT_EQ(model.normals[0].x, 0.0f) << "corner 0 has none";
    EXPECT_EQ(model.normals[1].x, 1.0f);
    EXPECT_EQ(model.normals[2].y, 1.0f);
    ASSERT_EQ(model.uvs.size(), 3u);
    EXPECT_EQ(model.uvs[0].v, 0.0f);
    EXPECT_EQ(model.uvs[1].v, 0.75f);
}

// The same number in the polygon list refuses the file.
TEST_P(HostileIndex, InThePolygonListRefusesTheFile)
{
    TestObject object{TestObject::Kind::Mesh, Triangle()};
    object.mesh.corners = {7777, 1, -3};
    Load(WithNumber(AsciiFbx({object}), GetParam()));
    EXPECT_TRUE(model.positions.empty());
    EXPECT_NE(LastLine().find(L"polygon vertex 0 is not an index"), std::wstring::npos) << LastLine();
}

INSTANTIATE_TEST_SUITE_P(Values, HostileIndex,
                         testing::Values("1e300", "18446744073709551616", "2147483648", "-2147483649", "0.5",
                                         "1.#INF", "-inf", "nan"));

} // namespace
