// RendererState: the renderer's records: adapter facts, the three shader
// programs and the two batches, the current program and the shared buffers.
#pragma once

#include "core/BoxInstance.h"
#include "core/ColorVertex.h"
#include "core/Matrix.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <vector>

// Depth test LESS with writes, or no depth test.
inline constexpr Platform::DepthState DepthOnState{true};
inline constexpr Platform::DepthState DepthOffState{false};

struct AdapterInfo {
    uint32_t refreshNumerator = 0; // of the desktop-sized display mode; 0 until one matches
    uint32_t refreshDenominator = 0;
    int32_t videoMemory = 0; // MiB
    wchar_t adapterDescription[128] = {};
};

struct ShaderProgram {
    bool loaded = false;
    Platform::GpuShader* vertexShader = nullptr;
    Platform::GpuShader* pixelShader = nullptr;
    Platform::GpuProgram* program = nullptr;
    Platform::GpuLayout* inputLayout = nullptr;
    Platform::GpuBuffer* vertexBuffer = nullptr;
    uint32_t stride = 0;   // bytes per vertex
    uint32_t capacity = 0; // vertices the buffer holds
    uint32_t offset = 0;
};

// The instanced box program: its vertex buffer holds the unit box, the
// instance buffer one record per box of the current draw.
struct BoxBatch {
    ShaderProgram program;
    Platform::GpuBuffer* instanceBuffer = nullptr;
    std::vector<BoxInstance> pending; // capacity reserved once
};

// Lines gathered for one draw with the transforms they were begun with.
struct LineBatch {
    ShaderProgram program;
    std::vector<ColorVertex> pending; // capacity reserved once
    Matrix4x4 world, view, projection;
};

// The sun's shadow map, made when ShadKind is on: the program that draws the
// boxes into it, its size (0: no shadows) and the sun's view and projection
// of the current frame.
struct ShadowMap {
    ShaderProgram program;
    int size = 0;
    Matrix4x4 view, projection;
};

// The map covers 2 x this many metres a side around the focus.
inline constexpr float kShadowHalfWidth = 12.0f;

// What a lit pixel subtracts from its depth in the map before the test, in
// the map's depth units (the sun's depth range is 80 m: 4 mm), for the
// edges where a lit face meets a back face in the map.
inline constexpr float kShadowDepthBias = 0.00005f;

struct RendererState {
    AdapterInfo adapter;
    uint64_t totalPhysicalMemory = 0;
    ShaderProgram mainProgram;
    ShaderProgram testProgram;
    ShaderProgram modelProgram; // the character: ModelVertex, with its normals
    ShaderProgram plainProgram;
    BoxBatch boxes;
    LineBatch lines;
    ShaderProgram* CurrentProgram = nullptr;
    Rgba drawLight{}; // the light the next draws take: the sun in the world pass when lighting is on
    ShadowMap shadows;
    bool drawShadows = false; // the next lit draws read the shadow map
    Platform::GpuBuffer* SceneConstantBuffer = nullptr;
    Platform::GpuBuffer* SharedIndexBuffer = nullptr;
};
