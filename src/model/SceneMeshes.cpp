// SceneMeshes: the meshes among the root's children, and a mesh as the
// engine's Model: a triangle list over per-control-point positions, normals
// and texture coordinates, wound and mirrored for the engine.
#include "model/Model.h"
#include "model/ModelImport.h"

#include <algorithm>

namespace {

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
    // Every corner names a control point (checked below), so one slot per
    // control point holds them all.
    const size_t slots = pointCount;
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
