// GpuBuffers: the vertex format, the scene constants, the shared buffers and
// the starting transforms.
//
// Every draw follows one pattern: bind the program, FillBuffer its vertex
// buffer (and SharedIndexBuffer for indexed draws), SetTransforms, draw.
#pragma once

#include "platform/Graphics.h"
#include "core/ColorVertex.h"
#include "core/Matrix.h"
#include "core/Transforms.h"

#include <cstdint>

struct Diagnostics;
struct RenderContext;
struct RendererState;

// World, view and projection stored transposed, then the tint: the shaders'
// std140 block SceneConstants.
struct SceneConstants {
    Matrix4x4 world;
    Matrix4x4 view;
    Matrix4x4 projection;
    Rgba tint;
    Rgba light; // x, y, z: towards the sun; w: 1 lights the draw (the lit programs read it)
    Matrix4x4 shadowProjection; // world to the shadow map's clip space, transposed
    Rgba shadow; // x: 1 reads the shadow map; y: depth bias; z: one texel in metres
};
static_assert(sizeof(SceneConstants) == 304);

inline constexpr uint32_t kSharedIndexCount = 512;

// Replaces the buffer's contents with `size` bytes; a size over the buffer's
// byte width copies nothing and reports DISP_E_BUFFERTOOSMALL.
HRESULT FillBuffer(Diagnostics& diagnostics, Platform::GpuBuffer* buffer, const void* data, uint32_t size);
HRESULT SetTransforms(RendererState& renderer, Diagnostics& diagnostics, const Matrix4x4& world, const Matrix4x4& view, const Matrix4x4& projection,
                      const Rgba& tint);
