// veltrane-bench-fbx: the cost of loading a triangulated mesh of 968
// triangles (reading the file's bytes, the node tree, the scene and the
// conversion into a Model), per thousand triangles, as a median of many runs
// with its spread.
#include "model/FbxScene.h"
#include "model/Model.h"
#include "model/ModelImport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadFixture(const char* name)
{
    std::ifstream file(std::string(VELTRANE_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

} // namespace

int main()
{
    const std::string bytes = ReadFixture("monkey_tri.fbx");
    constexpr int kRuns = 200;
    std::vector<double> milliseconds;
    size_t triangles = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        Fbx::Document document;
        Fbx::Scene scene;
        Model model;
        std::string error;
        if (!Fbx::ReadDocument(bytes, document, error) || !Fbx::BuildScene(std::move(document), scene, error) ||
            !ExtractMesh(*CollectMeshes(scene).at(0), model, error)) {
            std::fprintf(stderr, "load failed: %s\n", error.c_str());
            return 1;
        }
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        triangles = model.indices.size() / 3;
    }
    const double perThousand = 1000.0 / static_cast<double>(triangles);
    std::printf("file=monkey_tri.fbx triangles=%zu runs=%d load_ms=%.3f p10=%.3f p90=%.3f ms_per_1000_triangles=%.3f\n",
                triangles, kRuns, Percentile(milliseconds, 0.5), Percentile(milliseconds, 0.1),
                Percentile(milliseconds, 0.9), Percentile(milliseconds, 0.5) * perThousand);
    return 0;
}
