// Graphics: the platform's graphics device, in the shape the renderer uses.
//
// One device per process, on the main window: a colour target of the
// resolution the engine renders at (RGBA8) with a 32-bit float depth buffer,
// shown scaled in the window at present. Clip-space depth runs 0..1 and front
// faces wind clockwise on screen. Buffers are filled by mapping with discard.
// Programs are built from one source file per program holding both stages.
// Handles are owned by the platform and all released with the device.
//
// The SDL back end implements this with OpenGL 3.3 core through libepoxy.
#pragma once

#include "core/BoxInstance.h"
#include "core/Color.h"
#include "platform/Platform.h"
#include "platform/StatusCodes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

struct GpuShader;  // one compiled stage
struct GpuProgram; // the two stages linked
struct GpuLayout;  // the ColorVertex input layout checked against a program
struct GpuBuffer;

struct AdapterFacts {
    std::string description;
    uint64_t dedicatedVideoMemory = 0; // bytes; 0 when the driver does not tell
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    uint32_t refreshNumerator = 0;   // 0 when unknown
    uint32_t refreshDenominator = 0;
};

struct SwapChainDesc {
    int width = 0; // the colour and depth targets' size
    int height = 0;
    bool vsync = false;
    // Samples per pixel of the targets the frame is drawn into, resolved
    // before it is shown or read; 1 or less draws without multisampling.
    // Clamped to what the device offers.
    int samples = 0;
};

enum class ShaderStage { Vertex, Pixel };
enum class BufferBinding { Vertex, Index, Constant };
enum class Topology { Lines, Triangles, TriangleStrip };

struct DepthState {
    bool depthTest = true; // LESS, writes on
};

// ---- adapter ---------------------------------------------------------------

// Loads the graphics library for the window and describes the adapter.
HRESULT QueryAdapter(Window* window, AdapterFacts& facts);
HRESULT DisplayModeCount(int& count);
// Fills every entry of `modes` (sized by the caller) for display 0.
HRESULT FillDisplayModes(std::vector<DisplayMode>& modes);
// Installed physical memory in bytes; 0, or the errno of a failed query.
int TotalPhysicalMemory(uint64_t& bytes);

// ---- device ----------------------------------------------------------------

HRESULT CreateSwapChain(Window* window, const SwapChainDesc& desc);
// True when the present interval asked for took effect.
bool SwapIntervalApplied();
// The samples per pixel in use: 0 without multisampling.
int SamplesPerPixel();
HRESULT CreateBackBuffer();
HRESULT CreateDepthBuffer();
HRESULT CreateRenderTarget();
void SetDepthState(const DepthState& state);
// Back-face culling with clockwise fronts, solid fill, depth clipping.
void SetRasterizerState();
// Source alpha over inverse source alpha; alpha one over zero.
void SetBlendState();
void SetViewport(float x, float y, float width, float height);
void Clear(const Rgba& color, float depth);
HRESULT Present(bool vsync);
void ReleaseDevice();
bool DeviceReady();

// ---- programs and buffers --------------------------------------------------

// `messages` receives the compiler's or linker's own text on failure. A stage
// without its entry point ("VShader", "PShader") fails here, its stage named.
HRESULT CompileShader(ShaderStage stage, const std::string& source, GpuShader*& shader, std::string& messages);
HRESULT LinkProgram(GpuShader* vertexShader, GpuShader* pixelShader, GpuProgram*& program, std::string& messages);
// Fails unless the vertex stage's inputs are POSITION (three floats) and
// COLOR (four floats), the layout of ColorVertex, with NORMAL (three floats)
// for the ModelVertex layout, and, for instanced
// programs, the BoxInstance inputs INSTANCE_WORLD (mat4), INSTANCE_HALF
// (three floats) and INSTANCE_COLOR (four floats).
HRESULT CreateInputLayout(GpuShader* vertexShader, GpuLayout*& layout);
HRESULT CreateBuffer(BufferBinding binding, uint32_t byteWidth, GpuBuffer*& buffer);
uint32_t ByteWidth(const GpuBuffer* buffer);
// Fresh memory for the whole buffer; draws already issued keep the old
// contents. Null when the buffer cannot be mapped.
void* MapDiscard(GpuBuffer* buffer);
void Unmap(GpuBuffer* buffer);

// Makes the program current with its layout reading `vertexBuffer`.
void BindPipeline(GpuProgram* program, GpuLayout* layout, GpuBuffer* vertexBuffer, uint32_t stride);
// The layout's per-instance inputs read one BoxInstance record per instance
// from `instances`, from now on.
void AttachInstanceBuffer(GpuLayout* layout, GpuBuffer* instances);
void BindIndexBuffer(GpuBuffer* buffer);
void BindConstantBuffer(GpuBuffer* buffer);
void Draw(Topology topology, uint32_t vertexCount);
// `indexCount` indices of the shared index buffer from `firstIndex` on.
void DrawIndexed(Topology topology, uint32_t indexCount, uint32_t firstIndex = 0);
// `instanceCount` copies of the first `vertexCount` vertices, instance i
// reading record i of the instance buffer.
void DrawInstanced(Topology topology, uint32_t vertexCount, uint32_t instanceCount);

// ---- shadow map ------------------------------------------------------------
// A square depth map that a shadow pass draws into and the lit programs read
// through their sampler "shadowMap" with a comparing filter: each lookup is a
// 2x2 percentage-closer test, and a point outside the map reads lit. `size`
// is clamped to the device's largest texture; `sizeInUse` gets the size made.
HRESULT CreateShadowMap(int size, int& sizeInUse);
// Draws go into the shadow map, cleared to the far plane, depth only. Only
// back faces are drawn (front faces culled): the faces that take the sun are
// never in the map, so they cannot shadow themselves, and a shadow reaches
// right up to the body that casts it.
void BeginShadowPass();
// Draws go to the frame again, with its viewport and rasterizer state.
void EndShadowPass();

// The colour target as drawn so far, RGBA8, rows from the top (alpha reads
// 255: the targets keep none). Screenshots and the tests read it.
std::vector<uint8_t> ReadColorTarget(int& width, int& height);

// ---- tests and benchmarks only ----------------------------------------------
// Not used by the engine's frame: read-back, timing and bookkeeping for the
// tests and the benchmark programs.

// Sets an int uniform of the current program (the render benchmark's
// instanced program takes its grid width this way).
void SetProgramInt(GpuProgram* program, const char* name, int value);
// `instanceCount` copies of the indexed draw; the shader tells them apart.
void DrawIndexedInstanced(Topology topology, uint32_t indexCount, uint32_t instanceCount);

// Blocks until every draw issued so far has finished, for measurements.
void WaitForGpu();
// The device's own time for the draws issued between the two calls, in
// milliseconds (EndGpuTimer waits for it); negative where the driver keeps
// no such time.
void BeginGpuTimer();
double EndGpuTimer();
// Objects created and not yet released with the device.
int LiveGpuObjects();

} // namespace Platform
