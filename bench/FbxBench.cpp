// veltrane-bench-fbx: the cost of loading FBX files as the engine loads the
// character model: reading the file's bytes, the node tree, the scene and
// the conversion into a Model, each run from the file on disk.
//
//   file=NAME bytes=B triangles=T runs=R load_ms=M p10=A p90=B ms_per_1000_triangles=K
//     the median of R loads with its spread: the shipped test head, a
//     200,000-triangle binary file (compressed) and its ASCII twin, and files
//     of 10,000 to 80,000 objects linked to the root (scene building);
//   file=NAME bytes=B peak_resident_mb=P load=ok|refused [reason] mesh_arrays_mb=A model_mb=M
//     the peak resident memory of a process that loads only that file, with
//     the arrays the reader decodes for its meshes and those of the model it
//     makes (peak over A + M + B is the reader's overhead): files
//     of a few megabytes built to cost far more (33 million zero doubles
//     compressed, 5.2 million numbers on one ASCII line, 3.5 million empty
//     ASCII nodes, a binary node of 5.2 million one-byte properties) and a
//     model of 8 million control points and a million triangles.
//
// veltrane-bench-fbx --write DIR writes the generated files into DIR (to try
// them in the game as Models/chara.fbx) and measures nothing.
#include "BenchStats.h"
#include "core/FileRead.h"
#include "model/FbxScene.h"
#include "model/FbxTestFiles.h"
#include "model/Model.h"
#include "model/ModelImport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The whole load from disk; false with the reason.
bool LoadFile(const fs::path& path, Model& model, std::string& error)
{
    std::string bytes;
    Fbx::Scene scene;
    return ReadRegularFile(path.string(), bytes, error) == FileReadError::None &&
           ModelFromBytes(bytes, scene, model, error, ModelReaderBudget(bytes.size()));
}

// `side` x `side` points a unit apart, gently bumped.
void GridPoints(TestMesh& mesh, int side)
{
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            mesh.points.insert(mesh.points.end(), {x * 1.0, y * 1.0, (x * y % 5) * 0.1});
}

enum class Cells { Triangles, Quads };

// A grid of `side` x `side` points, each cell two triangles (normals by
// polygon vertex, as exporters write them) or one quad (normals and UVs, as
// a sculpting tool exports a dense mesh).
TestObject Grid(int side, Cells cells = Cells::Triangles)
{
    TestObject object;
    TestMesh& mesh = object.mesh;
    GridPoints(mesh, side);
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int32_t a = y * side + x, b = a + 1, c = a + side, d = c + 1;
            if (cells == Cells::Quads)
                mesh.corners.insert(mesh.corners.end(), {a, b, d, -c - 1});
            else
                mesh.corners.insert(mesh.corners.end(), {a, b, -d - 1, a, d, -c - 1});
        }
    mesh.normals = {"ByPolygonVertex", "Direct", {}, {}};
    if (cells == Cells::Quads)
        mesh.uvs = {"ByPolygonVertex", "Direct", {}, {}};
    for (size_t i = 0; i < mesh.corners.size(); ++i) {
        mesh.normals.direct.insert(mesh.normals.direct.end(), {0, 0, 1});
        if (cells == Cells::Quads)
            mesh.uvs.direct.insert(mesh.uvs.direct.end(), {0.5, 0.5});
    }
    return object;
}

// `count` objects linked to the root, the mesh last.
std::vector<TestObject> RootObjects(int count)
{
    std::vector<TestObject> objects(static_cast<size_t>(count - 1), TestObject{TestObject::Kind::Null, {}});
    objects.push_back({TestObject::Kind::Mesh, Triangle()});
    return objects;
}

const std::string kAsciiHeader = "FBXHeaderExtension: {\nFBXVersion: 7400\n}\n";

std::string AsciiLineOfNumbers(size_t count)
{
    std::string file = kAsciiHeader + "P: 0";
    for (size_t i = 1; i < count; ++i)
        file += ",1";
    return file + "\n";
}

// One triangle over the first three of `doubles` / 3 points, the rest zeros.
std::string ZerosAndATriangle(size_t doubles)
{
    TestObject object{TestObject::Kind::Mesh, Triangle()};
    object.mesh.points.resize(doubles, 0.0);
    return BinaryFbx({object}, 7400, true);
}

// 8 million control points, a million triangles over three million of them.
std::string EightMillionPoints()
{
    TestObject object;
    object.mesh.points.resize(24'000'000);
    for (size_t i = 0; i < object.mesh.points.size(); ++i)
        object.mesh.points[i] = static_cast<double>(i % 1000) * 0.01;
    for (int32_t t = 0; t < 1'000'000; ++t)
        object.mesh.corners.insert(object.mesh.corners.end(), {3 * t, 3 * t + 1, -(3 * t + 2) - 1});
    return BinaryFbx({object}, 7500, true);
}

struct GeneratedFile {
    std::string name;
    std::function<std::string()> make;
    bool timed; // timed over many runs; otherwise its peak memory alone
};

std::vector<GeneratedFile> Files()
{
    std::vector<GeneratedFile> files{
        {"grid_200k_triangles.fbx", [] { return BinaryFbx({Grid(317)}, 7400, true); }, true},
        {"grid_200k_triangles_ascii.fbx", [] { return AsciiFbx({Grid(317)}); }, true},
        // 1.21 million quads, as the largest real files users bring.
        {"quads_1210k.fbx", [] { return BinaryFbx({Grid(1101, Cells::Quads)}, 7400, true); }, true},
        {"quads_1210k_ascii.fbx", [] { return AsciiFbx({Grid(1101, Cells::Quads)}); }, true},
        {"quads_1210k_peak.fbx", [] { return BinaryFbx({Grid(1101, Cells::Quads)}, 7400, true); }, false},
    };
    for (int count : {10'000, 20'000, 40'000, 80'000})
        files.push_back({"root_objects_" + std::to_string(count / 1000) + "k.fbx",
                         [count] { return BinaryFbx(RootObjects(count), 7400, true); }, true});
    files.push_back({"zeros_33m_compressed.fbx", [] { return ZerosAndATriangle(33'000'000); }, false});
    files.push_back({"ascii_line_5m_numbers.fbx", [] { return AsciiLineOfNumbers(5'200'000); }, false});
    files.push_back({"ascii_3m_empty_nodes.fbx", [] { return AsciiOfEmptyNodes(3'500'000); }, false});
    files.push_back({"binary_5m_byte_properties.fbx", [] { return BinaryNodeOfOneByteProperties(5'200'000); }, false});
    files.push_back({"points_8m_triangles_1m.fbx", EightMillionPoints, false});
    return files;
}

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TimeLoads(const fs::path& path, int runs)
{
    std::vector<double> milliseconds;
    size_t triangles = 0;
    const auto began = std::chrono::steady_clock::now();
    // Fewer runs when each takes seconds.
    for (int run = 0; run < runs && std::chrono::steady_clock::now() - began < std::chrono::seconds(20); ++run) {
        const auto start = std::chrono::steady_clock::now();
        Model model;
        std::string error;
        if (!LoadFile(path, model, error)) {
            std::printf("file=%s load failed: %s\n", path.filename().c_str(), error.c_str());
            return;
        }
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        triangles = model.indices.size() / 3;
    }
    const double median = Percentile(milliseconds, 0.5);
    std::printf("file=%s bytes=%ju triangles=%zu runs=%zu load_ms=%.3f p10=%.3f p90=%.3f ms_per_1000_triangles=%.4f\n",
                path.filename().c_str(), static_cast<uintmax_t>(fs::file_size(path)), triangles, milliseconds.size(), median,
                Percentile(milliseconds, 0.1), Percentile(milliseconds, 0.9), median * 1000.0 / static_cast<double>(triangles));
    std::fflush(stdout);
}

// The peak resident memory of this process so far, from the kernel's count.
double PeakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// In a process of its own (this program with --peak), so that each figure
// is that file's alone.
void MeasurePeak(const fs::path& path)
{
    const pid_t child = fork();
    if (child == 0) {
        execl("/proc/self/exe", "veltrane-bench-fbx", "--peak", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

template <typename List>
double Megabytes(const List& list)
{
    return static_cast<double>(list.capacity() * sizeof(typename List::value_type)) / (1u << 20);
}

// What the scene's meshes hold once decoded, measured after the peak.
double MeshArraysMb(const fs::path& path)
{
    std::string bytes, error;
    Fbx::Document document;
    Fbx::Scene scene;
    if (ReadRegularFile(path.string(), bytes, error) != FileReadError::None ||
        !Fbx::ReadDocument(bytes, document, error, ModelReaderBudget(bytes.size())) ||
        !Fbx::BuildScene(std::move(document), scene, error))
        return 0.0;
    double total = 0.0;
    for (const Fbx::Mesh& mesh : scene.meshes)
        total += Megabytes(mesh.controlPoints) + Megabytes(mesh.polygonVertices) + Megabytes(mesh.polygonStarts) +
                 Megabytes(mesh.normals.direct) + Megabytes(mesh.normals.index) + Megabytes(mesh.uvs.direct) +
                 Megabytes(mesh.uvs.index);
    return total;
}

int ReportPeak(const fs::path& path)
{
    Model model;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    const bool loaded = LoadFile(path, model, error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peak = PeakResidentMb();
    const double modelMb = Megabytes(model.indices) + Megabytes(model.positions) + Megabytes(model.normals) +
                           Megabytes(model.uvs) + Megabytes(model.cornerNormals);
    model = Model{};
    std::printf("file=%s bytes=%ju load_s=%.2f peak_resident_mb=%.0f load=%s%s%s", path.filename().c_str(),
                static_cast<uintmax_t>(fs::file_size(path)), seconds, peak, loaded ? "ok" : "refused",
                loaded ? "" : " reason=", loaded ? "" : error.c_str());
    if (loaded)
        std::printf(" mesh_arrays_mb=%.0f model_mb=%.0f", MeshArraysMb(path), modelMb);
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0)
        return ReportPeak(argv[2]);
    const bool writeOnly = argc == 3 && std::strcmp(argv[1], "--write") == 0;
    const fs::path folder = writeOnly ? fs::path(argv[2]) : fs::temp_directory_path() / "veltrane-bench-fbx";
    fs::create_directories(folder);
    if (!writeOnly) {
        TimeLoads(fs::path(VELTRANE_FIXTURE_DIR) / "monkey_tri.fbx", 200);
        MeasurePeak(fs::path(VELTRANE_FIXTURE_DIR) / "monkey_tri.fbx");
    }
    for (const GeneratedFile& file : Files()) {
        const fs::path path = folder / file.name;
        Write(path, file.make());
        if (writeOnly)
            continue;
        if (file.timed)
            TimeLoads(path, 9);
        else
            MeasurePeak(path);
        fs::remove(path);
    }
    if (!writeOnly)
        fs::remove_all(folder);
    return 0;
}
