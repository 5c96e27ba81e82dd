// FbxScene: what the model import reads from an FBX document: the root's
// direct children in connection order with their node attribute types, and
// each mesh's control points, polygons, normals and first UV element.
//
// FBX 7.x links objects by number; 6.x names them ("Model::Cube") and a mesh
// is a Model of type "Mesh" holding its own geometry, linked under
// "Model::Scene"; 5.x lists its models at the top of the file. A mesh with no
// vertices or no polygon list is passed over with a note.
#pragma once

#include "model/FbxDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Fbx {

// Node attribute types, numbered as the FBX SDK numbers them.
enum class AttributeType : int { Unknown = 0, Null = 1, Skeleton = 3, Mesh = 4 };

enum class Mapping { None, ByControlPoint, ByPolygonVertex, ByPolygon, AllSame };
enum class Reference { Direct, IndexToDirect, Index };

// A layer element: values of `components` numbers each, addressed by mapping
// and reference mode. Its values are kept as the model keeps them, in
// floats; an index that is no whole number is kNotAnIndex (FbxArrays.h).
struct LayerElement {
    bool present = false;
    Mapping mapping = Mapping::None;
    Reference reference = Reference::Direct;
    LargeArray<float> direct;
    LargeArray<int32_t> index;
};

struct Mesh {
    LargeArray<double> controlPoints;       // x, y, z each
    LargeArray<int32_t> polygonVertices;    // control-point index per corner
    LargeArray<uint32_t> polygonStarts;     // first corner of each polygon, then the corner count
    LayerElement normals;                   // three numbers each
    LayerElement uvs;                       // two numbers each

    size_t ControlPointCount() const { return controlPoints.size() / 3; }
    size_t PolygonCount() const { return polygonStarts.empty() ? 0 : polygonStarts.size() - 1; }
    size_t PolygonSize(size_t polygon) const { return polygonStarts[polygon + 1] - polygonStarts[polygon]; }
};

struct RootChild {
    bool hasAttribute = false;
    AttributeType type = AttributeType::Unknown;
    int meshIndex = -1; // into Scene::meshes for a mesh attribute; -1 for a mesh passed over
};

// GlobalSettings' axis system and unit, FBX's defaults where the file gives
// none (Y up, Z front, centimetres).
struct GlobalSettings {
    double upAxis = 1, upAxisSign = 1;
    double frontAxis = 2, frontAxisSign = 1;
    double unitScaleFactor = 1;
};

struct Scene {
    std::vector<RootChild> rootChildren;
    std::vector<Mesh> meshes;
    uint32_t version = 0; // 7400 for FBX 7.4
    int major = 0, minor = 0, revision = 0;
    std::vector<std::string> notes; // what was passed over and why, for the log
    GlobalSettings globals;
};

// False with the reason when a mesh's arrays do not fit together. The
// document's arrays move into the scene.
bool BuildScene(Document&& document, Scene& scene, std::string& error);

} // namespace Fbx
