// SceneMeshes: the meshes among the root's children, and a mesh as the
// engine's Model: a triangle list over per-control-point positions, normals
// and texture coordinates, wound and mirrored for the engine.
#include "model/Model.h"
#include "model/ModelImport.h"

#include <algorithm>
#include <cmath>

namespace {

// An index array's entry as an index below `limit`: false for a fraction,
// a negative, a value at or past the limit, infinity or NaN.
bool AsIndex(double entry, size_t limit, size_t& index)
{
    if (!(entry >= 0.0 && entry < static_cast<double>(limit)) || entry != std::floor(entry))
        return false;
    index = static_cast<size_t>(entry);
    return index < limit;
}

// The value at `index` of a layer element's direct array, through its index
// array where the reference mode says so; false when out of range.
bool ElementValue(const Fbx::LayerElement& element, size_t index, size_t components, const double*& value)
{
    if (element.reference != Fbx::Reference::Direct &&
        (index >= element.index.size() || !AsIndex(element.index[index], element.direct.size() / components, index)))
        return false;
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

// The triangle corners a polygon gives: a fan around its first corner, none
// for fewer than three corners.
size_t TriangleCorners(size_t polygonSize)
{
    return polygonSize < 3 ? 0 : 3 * (polygonSize - 2);
}

// The polygon's fan of triangles, its corners renumbered through `slotOf`.
void AppendTriangles(const Fbx::Mesh& mesh, size_t polygon, const std::vector<int32_t>& slotOf,
                     std::vector<int32_t>& indices)
{
    const size_t first = mesh.polygonStarts[polygon];
    const size_t size = mesh.PolygonSize(polygon);
    const auto slot = [&](size_t corner) { return slotOf[static_cast<size_t>(mesh.polygonVertices[corner])]; };
    for (size_t c = 1; c + 1 < size; ++c) {
        indices.push_back(slot(first));
        indices.push_back(slot(first + c));
        indices.push_back(slot(first + c + 1));
    }
}

// Numbers the control points the polygons name, in control-point order, so
// that the model holds only those; -1 for the others. False with the reason
// when a corner names a point the mesh does not have.
bool NumberUsedPoints(const Fbx::Mesh& mesh, std::vector<int32_t>& slotOf, size_t& used, std::string& error)
{
    const size_t pointCount = mesh.ControlPointCount();
    slotOf.assign(pointCount, -1);
    for (size_t p = 0; p < mesh.PolygonCount(); ++p) {
        for (size_t c = 0; c < mesh.PolygonSize(p); ++c) {
            const int32_t k = mesh.polygonVertices[mesh.polygonStarts[p] + c];
            if (k < 0 || static_cast<size_t>(k) >= pointCount) {
                error = "polygon " + std::to_string(p) + " names control point " + std::to_string(k) + " of " +
                        std::to_string(pointCount);
                return false;
            }
            slotOf[static_cast<size_t>(k)] = 0;
        }
    }
    used = 0;
    for (int32_t& slot : slotOf) {
        if (slot == 0)
            slot = static_cast<int32_t>(used++);
    }
    return true;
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
    model = Model{};
    std::vector<int32_t> slotOf;
    size_t used = 0, triangleCorners = 0;
    if (!NumberUsedPoints(mesh, slotOf, used, error))
        return false;
    for (size_t p = 0; p < mesh.PolygonCount(); ++p)
        triangleCorners += TriangleCorners(mesh.PolygonSize(p));
    if (triangleCorners == 0)
        return true;
    model.indices.reserve(triangleCorners);
    model.positions.assign(used, Float3{});
    model.normals.assign(used, Float3{});
    model.uvs.assign(used, Float2{});
    bool hasNormals = false, hasUvs = false;
    for (size_t p = 0; p < mesh.PolygonCount(); ++p) {
        for (size_t c = 0; c < mesh.PolygonSize(p); ++c) {
            const size_t corner = mesh.polygonStarts[p] + c;
            const auto point = static_cast<size_t>(mesh.polygonVertices[corner]);
            const auto slot = static_cast<size_t>(slotOf[point]);
            const double* xyz = &mesh.controlPoints[point * 3];
            model.positions[slot] = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
            // The last corner naming a point sets its normal and UV.
            Float3 normal;
            hasNormals = CornerNormal(mesh, p, corner, point, normal) || hasNormals;
            model.normals[slot] = normal;
            Float2 uv;
            hasUvs = CornerUv(mesh, corner, point, uv) || hasUvs;
            model.uvs[slot] = uv;
        }
        AppendTriangles(mesh, p, slotOf, model.indices);
    }
    if (!hasNormals)
        model.normals = {};
    if (!hasUvs)
        model.uvs = {};
    for (size_t t = 0; t + 2 < model.indices.size(); t += 3)
        std::swap(model.indices[t], model.indices[t + 2]);
    for (Float2& uv : model.uvs)
        uv.u = 1.0f - uv.u;
    return true;
}
