// SceneMeshes: the meshes among the root's children, and a mesh as the
// engine's Model: a triangle list over per-control-point positions, normals
// and texture coordinates, wound and mirrored for the engine.
#include "model/Model.h"
#include "model/ModelImport.h"
#include "model/PolygonTriangles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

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

// The triangle corners a polygon gives (PolygonTriangles.h), none for fewer
// than three corners.
size_t TriangleCorners(size_t polygonSize)
{
    return polygonSize < 3 ? 0 : 3 * (polygonSize - 2);
}

// The control points the polygons name, one bit each, numbered in
// control-point order by counting the named points before them: about one
// and a half bits per control point, however many the file holds.
class PointNumbering {
public:
    explicit PointNumbering(size_t pointCount) : words((pointCount + 63) / 64, 0) {}

    void Mark(size_t point) { words[point / 64] |= uint64_t{1} << (point % 64); }

    // Numbers the marked points; returns how many there are.
    size_t Finish()
    {
        before.resize(words.size());
        uint32_t count = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            before[i] = count;
            count += static_cast<uint32_t>(std::popcount(words[i]));
        }
        return count;
    }

    int32_t SlotOf(size_t point) const
    {
        const uint64_t below = words[point / 64] & ((uint64_t{1} << (point % 64)) - 1);
        return static_cast<int32_t>(before[point / 64] + static_cast<uint32_t>(std::popcount(below)));
    }

private:
    std::vector<uint64_t> words;
    std::vector<uint32_t> before; // marked points in the words before each
};

// Marks every control point a corner names; false with the reason when one
// names a point the mesh does not have.
bool MarkNamedPoints(const Fbx::Mesh& mesh, PointNumbering& numbering, std::string& error)
{
    const size_t pointCount = mesh.ControlPointCount();
    for (size_t p = 0; p < mesh.PolygonCount(); ++p) {
        for (size_t c = 0; c < mesh.PolygonSize(p); ++c) {
            const int32_t k = mesh.polygonVertices[mesh.polygonStarts[p] + c];
            if (k < 0 || static_cast<size_t>(k) >= pointCount) {
                error = "polygon " + std::to_string(p) + " names control point " + std::to_string(k) + " of " +
                        std::to_string(pointCount);
                return false;
            }
            numbering.Mark(static_cast<size_t>(k));
        }
    }
    return true;
}

// Cuts a mesh's polygons into triangles one after another, reusing its
// buffers; the ear-clipping budget is the mesh's.
class PolygonCutter {
public:
    // The polygon's triangles as corners of the mesh's corner list, three each.
    const std::vector<size_t>& Cut(const Fbx::Mesh& mesh, size_t polygon)
    {
        const size_t first = mesh.polygonStarts[polygon];
        const size_t size = mesh.PolygonSize(polygon);
        points.resize(size);
        for (size_t c = 0; c < size; ++c) {
            const double* xyz = &mesh.controlPoints[static_cast<size_t>(mesh.polygonVertices[first + c]) * 3];
            points[c] = {xyz[0], xyz[1], xyz[2]};
        }
        TrianglesOfPolygon(points, budget, local, scratch);
        corners.resize(local.size());
        for (size_t k = 0; k < local.size(); ++k)
            corners[k] = first + local[k];
        return corners;
    }

private:
    ClipBudget budget;
    PolygonScratch scratch;
    std::vector<Point3d> points;
    std::vector<uint32_t> local;
    std::vector<size_t> corners;
};

// The polygon's triangles, their corners renumbered to the kept points.
void AppendTriangles(const Fbx::Mesh& mesh, const std::vector<size_t>& triangleCorners,
                     const PointNumbering& numbering, std::vector<int32_t>& indices)
{
    for (size_t corner : triangleCorners)
        indices.push_back(numbering.SlotOf(static_cast<size_t>(mesh.polygonVertices[corner])));
}

// The normals of the polygon's triangle corners; zero where the file has none.
void AppendCornerNormals(const Fbx::Mesh& mesh, size_t polygon, const std::vector<size_t>& triangleCorners,
                         std::vector<Float3>& normals)
{
    for (size_t corner : triangleCorners) {
        Float3 normal;
        CornerNormal(mesh, polygon, corner, static_cast<size_t>(mesh.polygonVertices[corner]), normal);
        normals.push_back(normal);
    }
}

} // namespace

std::vector<const Fbx::Mesh*> CollectMeshes(const Fbx::Scene& scene)
{
    std::vector<const Fbx::Mesh*> meshes;
    for (const Fbx::RootChild& child : scene.rootChildren) {
        if (child.hasAttribute && child.type == Fbx::AttributeType::Mesh && child.meshIndex >= 0)
            meshes.push_back(&scene.meshes[static_cast<size_t>(child.meshIndex)]);
    }
    return meshes;
}

bool ExtractMesh(const Fbx::Mesh& mesh, Model& model, std::string& error)
{
    model = Model{};
    PointNumbering numbering(mesh.ControlPointCount());
    if (!MarkNamedPoints(mesh, numbering, error))
        return false;
    size_t triangleCorners = 0;
    for (size_t p = 0; p < mesh.PolygonCount(); ++p)
        triangleCorners += TriangleCorners(mesh.PolygonSize(p));
    // The model keeps only the points the polygons name, and normals and
    // UVs only when the mesh has them.
    const size_t used = numbering.Finish();
    model.indices.reserve(triangleCorners);
    model.positions.resize(used);
    if (mesh.normals.present) {
        model.normals.resize(used);
        model.cornerNormals.reserve(triangleCorners);
    }
    if (mesh.uvs.present)
        model.uvs.resize(used);
    bool hasNormals = false, hasUvs = false;
    PolygonCutter cutter;
    for (size_t p = 0; p < mesh.PolygonCount(); ++p) {
        for (size_t c = 0; c < mesh.PolygonSize(p); ++c) {
            const size_t corner = mesh.polygonStarts[p] + c;
            const auto point = static_cast<size_t>(mesh.polygonVertices[corner]);
            const auto slot = static_cast<size_t>(numbering.SlotOf(point));
            const double* xyz = &mesh.controlPoints[point * 3];
            model.positions[slot] = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
            // The last corner naming a point sets its normal and UV.
            Float3 normal;
            Float2 uv;
            if (mesh.normals.present) {
                hasNormals = CornerNormal(mesh, p, corner, point, normal) || hasNormals;
                model.normals[slot] = normal;
            }
            if (mesh.uvs.present) {
                hasUvs = CornerUv(mesh, corner, point, uv) || hasUvs;
                model.uvs[slot] = uv;
            }
        }
        const std::vector<size_t>& cut = cutter.Cut(mesh, p);
        AppendTriangles(mesh, cut, numbering, model.indices);
        if (mesh.normals.present)
            AppendCornerNormals(mesh, p, cut, model.cornerNormals);
    }
    if (!hasNormals) {
        model.normals = {};
        model.cornerNormals = {};
    }
    if (!hasUvs)
        model.uvs = {};
    for (size_t t = 0; t + 2 < model.indices.size(); t += 3) {
        std::swap(model.indices[t], model.indices[t + 2]);
        if (!model.cornerNormals.empty())
            std::swap(model.cornerNormals[t], model.cornerNormals[t + 2]);
    }
    for (Float2& uv : model.uvs)
        uv.u = 1.0f - uv.u;
    return true;
}

bool ModelFromBytes(std::string_view bytes, Fbx::Scene& scene, Model& model, std::string& error, size_t budgetBytes)
{
    Fbx::Document document;
    if (!Fbx::ReadDocument(bytes, document, error, budgetBytes) || !Fbx::BuildScene(std::move(document), scene, error))
        return false;
    const std::vector<const Fbx::Mesh*> meshes = CollectMeshes(scene);
    if (meshes.empty()) {
        error = "no mesh among the root's children";
        return false;
    }
    return ExtractMesh(*meshes.front(), model, error);
}
