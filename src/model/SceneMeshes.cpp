// SceneMeshes: the meshes among the root's children, and a mesh as the
// engine's Model: a triangle list over per-control-point positions, normals
// and texture coordinates, wound and mirrored for the engine.
#include "model/Model.h"
#include "model/ModelImport.h"
#include "model/PolygonTriangles.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

// The value at `index` of a layer element's direct array, through its index
// array where the reference mode says so; false when out of range (a
// negative entry, kNotAnIndex among them, is out of range).
bool ElementValue(const Fbx::LayerElement& element, size_t index, size_t components, const float*& value)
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
    const float* value = nullptr;
    if (!element.present || element.reference == Fbx::Reference::Index || !ElementValue(element, index, 3, value))
        return false;
    normal = {value[0], value[1], value[2]};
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
    const float* value = nullptr;
    if (!ElementValue(element, index, 2, value))
        return false;
    uv = {value[0], value[1]};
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
    explicit PointNumbering(size_t pointCount) : words((pointCount + 63) / 64, 0), points(pointCount) {}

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
        everyPoint = count == points;
        return count;
    }

    int32_t SlotOf(size_t point) const
    {
        // Most meshes name every point they have: each keeps its number.
        if (everyPoint)
            return static_cast<int32_t>(point);
        const uint64_t below = words[point / 64] & ((uint64_t{1} << (point % 64)) - 1);
        return static_cast<int32_t>(before[point / 64] + static_cast<uint32_t>(std::popcount(below)));
    }

private:
    std::vector<uint64_t> words;
    std::vector<uint32_t> before; // marked points in the words before each
    size_t points;
    bool everyPoint = false;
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
    const std::vector<uint32_t>& Cut(const Fbx::Mesh& mesh, size_t polygon)
    {
        const uint32_t first = mesh.polygonStarts[polygon];
        const size_t size = mesh.PolygonSize(polygon);
        points.resize(size);
        for (size_t c = 0; c < size; ++c) {
            const double* xyz = &mesh.controlPoints[static_cast<size_t>(mesh.polygonVertices[first + c]) * 3];
            points[c] = {xyz[0], xyz[1], xyz[2]};
        }
        TrianglesOfPolygon(points, budget, corners, scratch);
        for (uint32_t& corner : corners)
            corner += first;
        return corners;
    }

private:
    ClipBudget budget;
    PolygonScratch scratch;
    std::vector<Point3d> points;
    std::vector<uint32_t> corners;
};

// The first pass: each kept point's position, and every polygon's triangles
// as corner numbers of the mesh, held in `indices` (as their bits) until the
// last pass turns them into point numbers.
void CutPolygons(const Fbx::Mesh& mesh, const PointNumbering& numbering, Model& model)
{
    for (size_t corner = 0; corner < mesh.polygonVertices.size(); ++corner) {
        const auto point = static_cast<size_t>(mesh.polygonVertices[corner]);
        const double* xyz = &mesh.controlPoints[point * 3];
        model.positions[static_cast<size_t>(numbering.SlotOf(point))] = {
            static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
    }
    PolygonCutter cutter;
    for (size_t p = 0; p < mesh.PolygonCount(); ++p)
        for (uint32_t corner : cutter.Cut(mesh, p))
            model.indices.push_back(static_cast<int32_t>(corner));
}

// Each kept point's value from the last corner naming it, as `cornerValue`
// (polygon, corner, point, value) gives it; false when no corner has one.
template <typename T, typename CornerValue>
bool PointValues(const Fbx::Mesh& mesh, const PointNumbering& numbering, size_t used, LargeArray<T>& values,
                 CornerValue cornerValue)
{
    values.resize(used);
    bool any = false;
    for (size_t p = 0; p < mesh.PolygonCount(); ++p) {
        for (size_t corner = mesh.polygonStarts[p]; corner < mesh.polygonStarts[p + 1]; ++corner) {
            const auto point = static_cast<size_t>(mesh.polygonVertices[corner]);
            T value;
            any = cornerValue(p, corner, point, value) || any;
            values[static_cast<size_t>(numbering.SlotOf(point))] = value;
        }
    }
    return any;
}

// Visits the triangle corners in index order, while `visit` (index,
// polygon, corner, point) returns true; false when it stopped. `indices`
// still holds corner numbers, and a polygon of n corners gave n - 2
// triangles, in polygon order.
template <typename Visit>
bool ForEachTriangleCorner(const Fbx::Mesh& mesh, const Model& model, Visit visit)
{
    size_t next = 0;
    for (size_t p = 0; p < mesh.PolygonCount(); ++p) {
        const size_t end = next + TriangleCorners(mesh.PolygonSize(p));
        for (; next < end; ++next) {
            const auto corner = static_cast<uint32_t>(model.indices[next]);
            if (!visit(next, p, corner, static_cast<size_t>(mesh.polygonVertices[corner])))
                return false;
        }
    }
    return true;
}

// The file's normal of every triangle corner (zero where it has none).
void TriangleCornerNormals(const Fbx::Mesh& mesh, Model& model)
{
    model.cornerNormals.resize(model.indices.size());
    ForEachTriangleCorner(mesh, model, [&](size_t index, size_t polygon, size_t corner, size_t point) {
        CornerNormal(mesh, polygon, corner, point, model.cornerNormals[index]);
        return true;
    });
}

// Whether every triangle corner's normal is its point's, so that the
// points' normals say all (a smooth mesh, however dense, needs no normal
// per corner).
bool CornersHaveTheirPointsNormals(const Fbx::Mesh& mesh, const PointNumbering& numbering, const Model& model)
{
    return ForEachTriangleCorner(mesh, model, [&](size_t, size_t polygon, size_t corner, size_t point) {
        Float3 normal;
        CornerNormal(mesh, polygon, corner, point, normal);
        const Float3& pointNormal = model.normals[static_cast<size_t>(numbering.SlotOf(point))];
        return normal.x == pointNormal.x && normal.y == pointNormal.y && normal.z == pointNormal.z;
    });
}

// The last pass: corner numbers become kept points' numbers, and every
// triangle is wound the engine's way.
void NumberAndWind(const Fbx::Mesh& mesh, const PointNumbering& numbering, Model& model)
{
    for (int32_t& index : model.indices)
        index = numbering.SlotOf(static_cast<size_t>(mesh.polygonVertices[static_cast<uint32_t>(index)]));
    for (size_t t = 0; t + 2 < model.indices.size(); t += 3) {
        std::swap(model.indices[t], model.indices[t + 2]);
        if (!model.cornerNormals.empty())
            std::swap(model.cornerNormals[t], model.cornerNormals[t + 2]);
    }
}

template <typename T>
void Discard(LargeArray<T>& values)
{
    LargeArray<T>().swap(values);
}

// The kept points' UVs, mirrored in U for the engine, none when no corner
// has one; the file's UVs go once taken.
void TakeUvs(Fbx::Mesh& mesh, const PointNumbering& numbering, size_t used, Model& model)
{
    const auto cornerUv = [&mesh](size_t, size_t corner, size_t point, Float2& uv) {
        return CornerUv(mesh, corner, point, uv);
    };
    if (!mesh.uvs.present || !PointValues(mesh, numbering, used, model.uvs, cornerUv))
        Discard(model.uvs);
    for (Float2& uv : model.uvs)
        uv.u = 1.0f - uv.u;
    Discard(mesh.uvs.direct);
    Discard(mesh.uvs.index);
}

// The kept points' normals, and each triangle corner's where some differ
// from their point's; none when no corner has one. The file's normals go
// once taken.
void TakeNormals(Fbx::Mesh& mesh, const PointNumbering& numbering, size_t used, Model& model)
{
    const auto cornerNormal = [&mesh](size_t polygon, size_t corner, size_t point, Float3& normal) {
        return CornerNormal(mesh, polygon, corner, point, normal);
    };
    if (!mesh.normals.present || !PointValues(mesh, numbering, used, model.normals, cornerNormal))
        Discard(model.normals);
    else if (!CornersHaveTheirPointsNormals(mesh, numbering, model))
        TriangleCornerNormals(mesh, model);
    Discard(mesh.normals.direct);
    Discard(mesh.normals.index);
}

} // namespace

std::vector<Fbx::Mesh*> CollectMeshes(Fbx::Scene& scene)
{
    std::vector<Fbx::Mesh*> meshes;
    for (const Fbx::RootChild& child : scene.rootChildren) {
        if (child.hasAttribute && child.type == Fbx::AttributeType::Mesh && child.meshIndex >= 0)
            meshes.push_back(&scene.meshes[static_cast<size_t>(child.meshIndex)]);
    }
    return meshes;
}

bool ExtractMesh(Fbx::Mesh&& mesh, Model& model, std::string& error)
{
    model = Model{};
    PointNumbering numbering(mesh.ControlPointCount());
    if (!MarkNamedPoints(mesh, numbering, error))
        return false;
    size_t triangleCorners = 0;
    for (size_t p = 0; p < mesh.PolygonCount(); ++p)
        triangleCorners += TriangleCorners(mesh.PolygonSize(p));
    // The model keeps only the points the polygons name, and normals and
    // UVs only when the mesh has them. The file's UVs, then its normals, go
    // as soon as they are taken: a dense mesh's file arrays and its model
    // are never all held at once.
    const size_t used = numbering.Finish();
    model.indices.reserve(triangleCorners);
    model.positions.resize(used);
    CutPolygons(mesh, numbering, model);
    TakeUvs(mesh, numbering, used, model);
    TakeNormals(mesh, numbering, used, model);
    NumberAndWind(mesh, numbering, model);
    return true;
}

bool ModelFromBytes(std::string_view bytes, Fbx::Scene& scene, Model& model, std::string& error, size_t budgetBytes)
{
    Fbx::Document document;
    if (!Fbx::ReadDocument(bytes, document, error, budgetBytes) || !Fbx::BuildScene(std::move(document), scene, error))
        return false;
    const std::vector<Fbx::Mesh*> meshes = CollectMeshes(scene);
    if (meshes.empty()) {
        error = "no mesh among the root's children";
        return false;
    }
    return ExtractMesh(std::move(*meshes.front()), model, error);
}
