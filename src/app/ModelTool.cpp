// veltrane-model FILE...: what the engine makes of each FBX file, one line
// each, to find out why a model does not show:
//   file=PATH version=V format=binary|ascii meshes=K points=P triangles=T area=A min=X,Y,Z max=X,Y,Z ms=L
// for the model the engine would draw (the first mesh among the root's
// children that has polygons; its points, the sum of its triangles' areas
// and its bounds in the file's own units and axes), or
//   file=PATH error="..."
// with the reason the engine logs. Notes on meshes passed over go to
// standard error. Exits with 1 when any file was refused.
#include "core/FileRead.h"
#include "model/FbxScene.h"
#include "model/Model.h"
#include "model/ModelImport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

struct Bounds {
    Float3 min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
               std::numeric_limits<float>::infinity()};
    Float3 max{-min.x, -min.y, -min.z};
};

// NaN coordinates are left out; infinities count.
Bounds BoundsOf(const Model& model)
{
    Bounds bounds;
    const auto widen = [](float value, float& low, float& high) {
        if (!std::isnan(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    };
    for (const Float3& p : model.positions) {
        widen(p.x, bounds.min.x, bounds.max.x);
        widen(p.y, bounds.min.y, bounds.max.y);
        widen(p.z, bounds.min.z, bounds.max.z);
    }
    return bounds;
}

double AreaOf(const Model& model)
{
    double area = 0.0;
    for (size_t t = 0; t + 2 < model.indices.size(); t += 3) {
        const Float3& a = model.positions[static_cast<size_t>(model.indices[t])];
        const Float3& b = model.positions[static_cast<size_t>(model.indices[t + 1])];
        const Float3& c = model.positions[static_cast<size_t>(model.indices[t + 2])];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
        area += std::sqrt(cx * cx + cy * cy + cz * cz) / 2.0;
    }
    return area;
}

size_t MeshChildren(const Fbx::Scene& scene)
{
    size_t meshes = 0;
    for (const Fbx::RootChild& child : scene.rootChildren)
        meshes += child.hasAttribute && child.type == Fbx::AttributeType::Mesh ? 1 : 0;
    return meshes;
}

// The line for one file; false when it was refused.
bool Describe(const char* path)
{
    const auto start = std::chrono::steady_clock::now();
    std::string bytes, error;
    Fbx::Scene scene;
    Model model;
    if (ReadRegularFile(path, bytes, error) != FileReadError::None ||
        !ModelFromBytes(bytes, scene, model, error, ModelReaderBudget(bytes.size()))) {
        std::printf("file=%s error=\"%s\"\n", path, error.c_str());
        return false;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& note : scene.notes)
        std::fprintf(stderr, "%s: %s\n", path, note.c_str());
    const Bounds b = BoundsOf(model);
    std::printf("file=%s version=%u format=%s meshes=%zu points=%zu triangles=%zu area=%.9g min=%.9g,%.9g,%.9g "
                "max=%.9g,%.9g,%.9g ms=%.1f\n",
                path, scene.version, bytes.starts_with("Kaydara FBX Binary") ? "binary" : "ascii", MeshChildren(scene), model.positions.size(),
                model.indices.size() / 3, AreaOf(model), b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z, ms);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: veltrane-model FILE...\n");
        return 2;
    }
    bool allRead = true;
    for (int i = 1; i < argc; ++i)
        allRead = Describe(argv[i]) && allRead;
    return allRead ? 0 : 1;
}
