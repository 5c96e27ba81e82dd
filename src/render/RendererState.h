// RendererState: the renderer's records: adapter facts, the three shader
// programs, the current program and the shared buffers.
#pragma once

#include "platform/Graphics.h"

#include <cstdint>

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

struct RendererState {
    AdapterInfo adapter;
    uint64_t totalPhysicalMemory = 0;
    ShaderProgram mainProgram;
    ShaderProgram testProgram;
    ShaderProgram plainProgram;
    ShaderProgram* CurrentProgram = nullptr;
    Platform::GpuBuffer* SceneConstantBuffer = nullptr;
    Platform::GpuBuffer* SharedIndexBuffer = nullptr;
};
