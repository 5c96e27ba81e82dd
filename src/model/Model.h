// Model: a triangle mesh in model space, with the arrays the drawing code
// derives from it.
#pragma once

#include "core/ColorVertex.h"
#include "core/Matrix.h"
#include "model/ArrayAllocator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Float2 {
    float u = 0, v = 0;
};

// One draw's worth of the model: at most 512 vertices and 512 indices, the
// size of the shared vertex and index blocks.
struct ModelBatch {
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices; // into this batch's vertices
};

struct Model {
    LargeArray<int32_t> indices; // three per triangle, into positions
    LargeArray<Float3> positions;
    LargeArray<Float3> normals;
    LargeArray<Float2> uvs;
    std::vector<Rgba> colors; // optional per vertex; white when empty
    // The file's normal of each triangle corner, in the order of `indices`,
    // where some corner's normal differs from its point's: a control point
    // shared by faces of different normals keeps each face's own here.
    // Empty when the file gives none, or when every corner has its point's
    // normal (a smooth mesh: `normals` holds them all).
    LargeArray<Float3> cornerNormals;

    // Where it stands: model coordinates to the body's bottom, in metres,
    // +Z up and +X forward (ModelFit.h); without, the fixed rule.
    std::optional<Matrix4x4> fit;
    std::string source; // the file under Models/ it came from

    // Built by the first draw and reused until the model is loaded again.
    std::vector<ModelBatch> drawBatches;
};
