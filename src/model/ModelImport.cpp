// ModelImport: reading the file, finding the mesh, and the conversion into
// the engine's Model.
#include "model/ModelImport.h"

#include "core/TextEncoding.h"
#include "diagnostics/Diagnostics.h"
#include "diagnostics/Log.h"
#include "model/Model.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The whole file; false with the reason when it is not a readable regular
// file.
bool ReadFile(const std::string& path, std::string& bytes, std::string& error)
{
    std::error_code status;
    const std::filesystem::file_type type = std::filesystem::status(path, status).type();
    if (type != std::filesystem::file_type::regular) {
        error = type == std::filesystem::file_type::not_found ? "file not found"
                : status                                      ? status.message()
                                                              : "not a regular file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "read error";
        return false;
    }
    return true;
}

void Warn(Diagnostics& diagnostics, std::wstring_view text)
{
    Log(diagnostics, LineKind::Warning, true, text);
}

// The value at `index` of a layer element's direct array, through its index
// array where the reference mode says so; false when out of range.
bool ElementValue(const Fbx::LayerElement& element, size_t index, size_t components, const double*& value)
{
    if (element.reference != Fbx::Reference::Direct) {
        if (index >= element.index.size() || element.index[index] < 0)
            return false;
        index = static_cast<size_t>(element.index[index]);
    }
    if (index >= element.direct.size() / components)
        return false;
    value = &element.direct[index * components];
    return true;
}

// The corner's normal in every mapping mode, as GetPolygonVertexNormal gives it.
bool CornerNormal(const Fbx::Mesh& mesh, size_t polygon, size_t corner, size_t controlPoint, Float3& normal)
{
    const Fbx::LayerElement& element = mesh.normals;
    size_t index = 0;
    switch (element.mapping) {
    case Fbx::Mapping::ByControlPoint: index = controlPoint; break;
    case Fbx::Mapping::ByPolygonVertex: index = corner; break;
    case Fbx::Mapping::ByPolygon: index = polygon; break;
    case Fbx::Mapping::AllSame: index = 0; break;
    default: return false;
    }
    const double* value = nullptr;
    if (!element.present || element.reference == Fbx::Reference::Index || !ElementValue(element, index, 3, value))
        return false;
    normal = {static_cast<float>(value[0]), static_cast<float>(value[1]), static_cast<float>(value[2])};
    return true;
}

// The corner's texture coordinate from the first UV element: by control point
// (direct or through the index array), or by polygon vertex.
bool CornerUv(const Fbx::Mesh& mesh, size_t corner, size_t controlPoint, Float2& uv)
{
    const Fbx::LayerElement& element = mesh.uvs;
    if (!element.present || element.reference == Fbx::Reference::Index)
        return false;
    size_t index = 0;
    if (element.mapping == Fbx::Mapping::ByControlPoint)
        index = controlPoint;
    else if (element.mapping == Fbx::Mapping::ByPolygonVertex)
        index = corner;
    else
        return false;
    const double* value = nullptr;
    if (!ElementValue(element, index, 2, value))
        return false;
    uv = {static_cast<float>(value[0]), static_cast<float>(value[1])};
    return true;
}

// A polygon of more than three corners becomes a fan of triangles around its
// first corner; fewer than three gives none.
void AppendTriangles(const Fbx::Mesh& mesh, size_t polygon, std::vector<int32_t>& indices)
{
    const size_t first = mesh.polygonStarts[polygon];
    const size_t size = mesh.PolygonSize(polygon);
    for (size_t c = 1; c + 1 < size; ++c) {
        indices.push_back(mesh.polygonVertices[first]);
        indices.push_back(mesh.polygonVertices[first + c]);
        indices.push_back(mesh.polygonVertices[first + c + 1]);
    }
}

template <typename T>
void CutAfter(std::vector<T>& list, size_t lastSlot, bool keep)
{
    if (!keep)
        list.clear();
    else if (list.size() > lastSlot + 1)
        list.resize(lastSlot + 1);
}

} // namespace

HRESULT InitModelImport(EngineContext&)
{
    return S_OK;
}

bool ImportScene(Diagnostics& diagnostics, Fbx::Scene& scene, std::string_view fileName)
{
    if (fileName.empty()) {
        Warn(diagnostics, L"Could not open FBX scene from null path!\n");
        return false;
    }
    const std::string path = kModelFolder + std::string(fileName);
    std::string bytes, error;
    Fbx::Document document;
    if (!ReadFile(path, bytes, error) || !Fbx::ReadDocument(bytes, document, error) ||
        !Fbx::BuildScene(document, scene, error)) {
        Warn(diagnostics, L"Call to FbxImporter::Initialize() failed! error: " + FromUtf8(error) + L"\n");
        return false;
    }
    Log(diagnostics, LineKind::Notable, true,
        L"Loaded FBX scene from file '" + FromUtf8(fileName) + L"' (FBX v" + std::to_wstring(scene.major) + L"." +
            std::to_wstring(scene.minor) + L"." + std::to_wstring(scene.revision) + L")\n");
    return true;
}

std::vector<const Fbx::Mesh*> CollectMeshes(const Fbx::Scene& scene)
{
    std::vector<const Fbx::Mesh*> meshes;
    for (const Fbx::RootChild& child : scene.rootChildren) {
        if (child.hasAttribute && child.type == Fbx::AttributeType::Mesh)
            meshes.push_back(&scene.meshes[static_cast<size_t>(child.meshIndex)]);
    }
    return meshes;
}

bool ExtractMesh(const Fbx::Mesh& mesh, Model& model, std::string& error)
{
    const size_t pointCount = mesh.ControlPointCount();
    const size_t slots = std::max(mesh.polygonVertices.size(), pointCount);
    model = Model{};
    model.positions.assign(slots, Float3{});
    model.normals.assign(slots, Float3{});
    model.uvs.assign(slots, Float2{});
    bool hasNormals = false, hasUvs = false;
    size_t highestSlot = 0;
    for (size_t p = 0; p < mesh.PolygonCount(); ++p) {
        for (size_t c = 0; c < mesh.PolygonSize(p); ++c) {
            const size_t corner = mesh.polygonStarts[p] + c;
            const int32_t k = mesh.polygonVertices[corner];
            if (k < 0 || static_cast<size_t>(k) >= pointCount) {
                error = "polygon " + std::to_string(p) + " names control point " + std::to_string(k) +
                        " of " + std::to_string(pointCount);
                model = Model{};
                return false;
            }
            const auto slot = static_cast<size_t>(k);
            highestSlot = std::max(highestSlot, slot);
            const double* point = &mesh.controlPoints[slot * 3];
            model.positions[slot] = {static_cast<float>(point[0]), static_cast<float>(point[1]),
                                     static_cast<float>(point[2])};
            Float3 normal;
            hasNormals = CornerNormal(mesh, p, corner, slot, normal) || hasNormals;
            model.normals[slot] = normal;
            Float2 uv;
            hasUvs = CornerUv(mesh, corner, slot, uv) || hasUvs;
            model.uvs[slot] = uv;
        }
        AppendTriangles(mesh, p, model.indices);
    }
    CutAfter(model.positions, highestSlot, !model.indices.empty());
    CutAfter(model.normals, highestSlot, hasNormals);
    CutAfter(model.uvs, highestSlot, hasUvs);
    for (size_t t = 0; t + 2 < model.indices.size(); t += 3)
        std::swap(model.indices[t], model.indices[t + 2]);
    for (Float2& uv : model.uvs)
        uv.u = 1.0f - uv.u;
    return true;
}

void LoadModel(Diagnostics& diagnostics, Model& model, std::string_view fileName)
{
    Fbx::Scene scene;
    if (!ImportScene(diagnostics, scene, fileName))
        return;
    const std::vector<const Fbx::Mesh*> meshes = CollectMeshes(scene);
    if (meshes.empty()) {
        Warn(diagnostics, L"FBX scene '" + FromUtf8(fileName) + L"' has no mesh among the root's children\n");
        return;
    }
    Model extracted;
    std::string error;
    if (!ExtractMesh(*meshes.front(), extracted, error)) {
        Warn(diagnostics, L"FBX mesh in '" + FromUtf8(fileName) + L"' is unusable: " + FromUtf8(error) + L"\n");
        return;
    }
    model = std::move(extracted); // the derived draw batches go with the old lists
}

void ReleaseModelImport(EngineContext&) {}
