// Batches: many small draws gathered into few. Boxes become instances of one
// unit box, read from an instance buffer; lines gather into one vertex array.
// Either flushes itself whenever its GPU buffer is full, so any number fits.
#pragma once

#include "core/BoxInstance.h"
#include "core/ColorVertex.h"
#include "core/Matrix.h"

#include <array>
#include <cstdint>
#include <string>

struct RenderContext;
struct ShaderProgram;

inline constexpr uint32_t kBoxInstanceCapacity = 1024;

// A box's 36 triangle corners as indices into its 8 corners: -x-y-z, +x-y-z,
// +x+y-z, -x+y-z, then the same at +z; clockwise seen from outside.
inline constexpr std::array<uint32_t, 36> kBoxIndices{0, 3, 2, 0, 2, 1, 0, 4, 7, 0, 7, 3, 0, 1, 5, 0, 5, 4,
                                                      6, 2, 3, 6, 3, 7, 6, 5, 1, 6, 1, 2, 6, 4, 5, 6, 7, 4};
inline constexpr uint32_t kLineVertexCapacity = 16384;

// The box program and the line program (plain's shaders with a larger
// buffer), with their buffers; the unit box is written once.
bool LoadBatchPrograms(RenderContext& ctx);
// Shaders/<name>.glsl as a program of unit-box instances read from the box
// batch's instance buffer (made by LoadBatchPrograms).
bool LoadInstancedBoxProgram(RenderContext& ctx, ShaderProgram& program, const std::wstring& name);

// Makes the box program current and sets view and projection for the boxes
// that follow. False when the program is not loaded (nothing is drawn).
bool BeginBoxes(RenderContext& ctx);
// The same with another instanced box program and other view and projection
// (the shadow pass's).
bool BeginBoxesWith(RenderContext& ctx, ShaderProgram& program, const Matrix4x4& view, const Matrix4x4& projection);
// A box of half extents `halfExtents` placed by `world`.
void QueueBox(RenderContext& ctx, const Matrix4x4& world, Float3 halfExtents, const Rgba& color);
void FlushBoxes(RenderContext& ctx);

// Starts a run of lines drawn with these transforms. False when the line
// program is not loaded (queued lines are then dropped).
bool BeginLines(RenderContext& ctx, const Matrix4x4& world, const Matrix4x4& view, const Matrix4x4& projection);
void QueueLine(RenderContext& ctx, const ColorVertex& from, const ColorVertex& to);
void FlushLines(RenderContext& ctx);
// One line in world coordinates drawn at once through the current program:
// its own buffer fill, transforms and draw.
void DrawWorldLine(RenderContext& ctx, const ColorVertex& from, const ColorVertex& to);
