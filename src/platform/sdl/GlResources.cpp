// GlResources: shader stages, programs, input layouts, buffers and draws.
//
// A program's source file holds both stages; each is compiled with a header
// that selects it: VERTEX_STAGE with VShader as the entry, or PIXEL_STAGE
// with PShader. Vertex inputs are matched by name: POSITION and COLOR, and
// NORMAL for the model's vertices.
#include "core/ColorVertex.h"
#include "platform/sdl/GlDevice.h"

#include <cstddef>
#include <string_view>

namespace Platform {
namespace {

// CompileShader proves each stage by itself, LinkProgram joins two of them, and CreateInputLayout
// checks a vertex stage's inputs before making a vertex array. Buffers are created empty and
// filled between MapDiscard and Unmap. BindPipeline selects the program and vertex array and
// records the layout on the shared device; BindIndexBuffer only records its buffer, and the
// indexed draws bring the two together. An indexed draw therefore needs both calls first. New
// objects go into the device's registries, which own them; callers get plain pointers.
constexpr GLuint kPositionLocation = 0;
constexpr GLuint kColorLocation = 1;
constexpr GLuint kInstanceWorldLocation = 2; // a mat4: four locations, one per column
// The matrix before it takes locations 2 to 5.
constexpr GLuint kInstanceHalfLocation = 6;
constexpr GLuint kInstanceColorLocation = 7;
constexpr GLuint kNormalLocation = 8;
constexpr GLuint kSceneConstantsBinding = 0;
// Byte offsets in the vertex record: three position floats take 12 bytes, four colour floats 16
// more, so the normal starts at 28.
constexpr uintptr_t kColorOffset = 12;
constexpr uintptr_t kNormalOffset = 28;

// GLSL wants #version ahead of everything else, so the source file must not bring its own. The
// #line makes compiler messages count from the source's first line.
constexpr std::string_view kVertexHeader = "#version 330 core\n#define VERTEX_STAGE 1\n#define VShader main\n#line 1\n";
constexpr std::string_view kPixelHeader = "#version 330 core\n#define PIXEL_STAGE 1\n#define PShader main\n#line 1\n";

// The getters are parameters because shaders and programs have separate GL calls of the same
// shape.
template <typename Get, typename GetLog>
std::string InfoLog(GLuint id, Get get, GetLog getLog)
{
    GLint length = 0;
    get(id, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        getLog(id, length, nullptr, log.data());
    // GL's length includes the closing zero, which would otherwise end up inside the string.
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

GLenum GlTopology(Topology topology)
{
    switch (topology) {
    case Topology::Lines: return GL_LINES;
    case Topology::TriangleStrip: return GL_TRIANGLE_STRIP;
    // Leaves the switch for the common return, which also serves a value outside the enum.
    case Topology::Triangles: break;
    }
    return GL_TRIANGLES;
}

// The attribute pointers of the ColorVertex layout over `buffer`, and of the
// normal when it holds ModelVertex records.
void PointLayoutAt(GpuLayout& layout, const GpuBuffer* buffer, uint32_t stride)
{
    // Each attribute pointer captures the buffer bound at that moment, so this comes first. The
    // pointers land in the bound vertex array, which must be the layout's own.
    glBindBuffer(GL_ARRAY_BUFFER, buffer != nullptr ? buffer->id : 0);
    const auto byteStride = static_cast<GLsizei>(stride);
    glEnableVertexAttribArray(kPositionLocation);
    glVertexAttribPointer(kPositionLocation, 3, GL_FLOAT, GL_FALSE, byteStride, nullptr);
    glEnableVertexAttribArray(kColorLocation);
    glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, byteStride, reinterpret_cast<const void*>(kColorOffset));
    // The stride alone tells the two vertex records apart.
    if (stride == sizeof(ModelVertex)) {
        glEnableVertexAttribArray(kNormalLocation);
        glVertexAttribPointer(kNormalLocation, 3, GL_FLOAT, GL_FALSE, byteStride, reinterpret_cast<const void*>(kNormalOffset));
    } else {
        // The array may have pointed at normals before; left enabled, it would go on reading
        // through the old pointer.
        glDisableVertexAttribArray(kNormalLocation);
    }
    // BindPipeline compares against these to skip setting the same pointers again.
    layout.vertexBuffer = buffer;
    layout.stride = stride;
}

// Built-in inputs (gl_VertexID and the like) need no vertex data.
bool IsKnownInput(std::string_view name, GLenum type)
{
    // The type must fit as well as the name: a vec4 POSITION is refused, because the pointers
    // supply three floats.
    return name.starts_with("gl_") || (name == "POSITION" && type == GL_FLOAT_VEC3) ||
           (name == "COLOR" && type == GL_FLOAT_VEC4) || (name == "INSTANCE_WORLD" && type == GL_FLOAT_MAT4) ||
           (name == "INSTANCE_HALF" && type == GL_FLOAT_VEC3) || (name == "INSTANCE_COLOR" && type == GL_FLOAT_VEC4) ||
           (name == "NORMAL" && type == GL_FLOAT_VEC3);
}

void BindInputLocations(GLuint program)
{
    // Locations take effect at the next link, so this runs before glLinkProgram. The same numbers
    // in each program let one vertex array serve different programs.
    glBindAttribLocation(program, kPositionLocation, "POSITION");
    glBindAttribLocation(program, kColorLocation, "COLOR");
    glBindAttribLocation(program, kInstanceWorldLocation, "INSTANCE_WORLD");
    glBindAttribLocation(program, kInstanceHalfLocation, "INSTANCE_HALF");
    glBindAttribLocation(program, kInstanceColorLocation, "INSTANCE_COLOR");
    glBindAttribLocation(program, kNormalLocation, "NORMAL");
}

// One per-instance float input of `count` components at `offset` bytes of
// the BoxInstance record.
void PointInstanceInput(GLuint location, GLint count, size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, sizeof(BoxInstance), reinterpret_cast<const void*>(offset));
    // Steps once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
}

} // namespace

// A program of this one stage, linked with the ColorVertex input locations;
// 0, with the linker's words, when it does not link.
GLuint LinkAlone(GLuint shader, std::string& messages)
{
    // On success the caller owns the program and has to delete it.
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    BindInputLocations(program);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return program;
    messages = InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(program);
    return 0;
}

// GLSL compiles a stage that has no entry point and fails only when the
// program links; a link of the stage alone finds the stage at fault.
bool LinksAlone(GLuint shader, std::string& messages)
{
    const GLuint program = LinkAlone(shader, messages);
    // Deleting program 0 does nothing, so a failed link needs no branch.
    glDeleteProgram(program);
    return program != 0;
}

HRESULT CompileShader(ShaderStage stage, const std::string& source, GpuShader*& shader, std::string& messages)
{
    const bool vertex = stage == ShaderStage::Vertex;
    const std::string_view header = vertex ? kVertexHeader : kPixelHeader;
    const GLchar* parts[] = {header.data(), source.data()};
    // With explicit lengths GL does not look for a closing zero in either part.
    const GLint lengths[] = {static_cast<GLint>(header.size()), static_cast<GLint>(source.size())};
    const GLuint id = glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    glShaderSource(id, 2, parts, lengths);
    glCompileShader(id);
    GLint compiled = GL_FALSE;
    glGetShaderiv(id, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        messages = InfoLog(id, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(id);
        return VT_E_SHADER_COMPILE;
    }
    if (!LinksAlone(id, messages)) {
        messages = std::string(vertex ? "vertex" : "pixel") + " stage: no entry point '" +
                   (vertex ? "VShader" : "PShader") + "': " + messages;
        glDeleteShader(id);
        return VT_E_SHADER_COMPILE;
    }
    // Registered only after both checks, so on failure the shader is already deleted and the
    // output pointer unchanged.
    shader = Register(Device().shaders, GpuShader{id});
    return S_OK;
}

HRESULT LinkProgram(GpuShader* vertexShader, GpuShader* pixelShader, GpuProgram*& program, std::string& messages)
{
    const GLuint id = glCreateProgram();
    // The stages stay attached, so GL keeps a shader deleted before its program alive until the
    // program goes too.
    glAttachShader(id, vertexShader->id);
    glAttachShader(id, pixelShader->id);
    BindInputLocations(id);
    glLinkProgram(id);
    GLint linked = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        messages = InfoLog(id, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(id);
        return VT_E_SHADER_LINK;
    }
    const GLuint block = glGetUniformBlockIndex(id, "SceneConstants");
    // A program that does not use the block has no index for it, which is no error.
    if (block != GL_INVALID_INDEX)
        glUniformBlockBinding(id, block, kSceneConstantsBinding);
    const GLint shadowMap = glGetUniformLocation(id, "shadowMap");
    // The location is -1 when the program has no active uniform of that name.
    if (shadowMap >= 0) {
        GLint current = 0; // GL 3.3 sets a uniform on the current program only
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        glUseProgram(id);
        glUniform1i(shadowMap, kShadowMapUnit);
        glUseProgram(static_cast<GLuint>(current));
    }
    program = Register(Device().programs, GpuProgram{id});
    return S_OK;
}

HRESULT CreateInputLayout(GpuShader* vertexShader, GpuLayout*& layout)
{
    std::string ignored;
    const GLuint program = LinkAlone(vertexShader->id, ignored);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    // A stage that does not link has no program and is refused like one with an unknown input.
    bool matches = program != 0;
    GpuLayout created;
    for (GLint i = 0; i < count && matches; ++i) {
        char name[64] = {};
        GLint size = 0;
        GLenum type = 0;
        // Lists active inputs only: one that is declared but unused is dropped by the linker and
        // not checked.
        glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        matches = IsKnownInput(name, type);
    }
    glDeleteProgram(program);
    if (!matches)
        return VT_E_INPUT_LAYOUT;
    // The array starts without pointers; BindPipeline sets them once it knows the buffer and
    // stride.
    glGenVertexArrays(1, &created.vertexArray);
    layout = Register(Device().layouts, created);
    return S_OK;
}

HRESULT CreateBuffer(BufferBinding, uint32_t byteWidth, GpuBuffer*& buffer)
{
    // Buffers are filled through the copy-write target, so no vertex array
    // has to be bound to create or fill an index buffer.
    TakeGlError();
    GpuBuffer created{0, byteWidth};
    glGenBuffers(1, &created.id);
    glBindBuffer(GL_COPY_WRITE_BUFFER, created.id);
    // Reserves the size without data; the contents are undefined until the first fill.
    glBufferData(GL_COPY_WRITE_BUFFER, byteWidth, nullptr, GL_STREAM_DRAW);
    // Earlier errors were cleared above, so this status speaks for the allocation alone, such as
    // running out of memory.
    const HRESULT status = TakeGlError();
    if (FAILED(status)) {
        glDeleteBuffers(1, &created.id);
        return status;
    }
    buffer = Register(Device().buffers, created);
    return S_OK;
}

uint32_t ByteWidth(const GpuBuffer* buffer)
{
    return buffer->byteWidth;
}

void* MapDiscard(GpuBuffer* buffer)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->id);
    // Invalidating lets the driver hand out fresh memory instead of waiting for draws that still
    // read the old. The previous contents are lost, so whatever later draws read must be written
    // again, and Unmap must come before them.
    return glMapBufferRange(GL_COPY_WRITE_BUFFER, 0, buffer->byteWidth, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
}

void Unmap(GpuBuffer* buffer)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer->id);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
}

void BindPipeline(GpuProgram* program, GpuLayout* layout, GpuBuffer* vertexBuffer, uint32_t stride)
{
    glUseProgram(program->id);
    glBindVertexArray(layout->vertexArray);
    // A new layout holds no buffer and stride 0, so a program that makes its vertices from
    // gl_VertexID can pass the same and no pointers are set.
    if (layout->vertexBuffer != vertexBuffer || layout->stride != stride)
        PointLayoutAt(*layout, vertexBuffer, stride);
    Device().currentLayout = layout;
}

void AttachInstanceBuffer(GpuLayout* layout, GpuBuffer* instances)
{
    // The vertex array remembers these pointers, and PointLayoutAt leaves their locations alone,
    // so the instances stay attached when the vertex buffer changes.
    glBindVertexArray(layout->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instances->id);
    // A mat4 input is fed as four vec4 columns: column 2 goes to location 4 and starts 32 bytes
    // into `world`.
    for (GLuint column = 0; column < 4; ++column)
        PointInstanceInput(kInstanceWorldLocation + column, 4, offsetof(BoxInstance, world) + column * 4 * sizeof(float));
    PointInstanceInput(kInstanceHalfLocation, 3, offsetof(BoxInstance, halfExtents));
    PointInstanceInput(kInstanceColorLocation, 4, offsetof(BoxInstance, color));
    // Puts the pipeline's own array back, so attaching instances to one layout does not redirect
    // the next draw.
    const GpuLayout* current = Device().currentLayout;
    glBindVertexArray(current != nullptr ? current->vertexArray : 0);
}

void SetProgramInt(GpuProgram* program, const char* name, int value)
{
    // Sets the uniform on the current program, so `program` must be the one last bound. An unknown
    // name gives location -1, which GL ignores.
    glUniform1i(glGetUniformLocation(program->id, name), value);
}

void BindIndexBuffer(GpuBuffer* buffer)
{
    // Nothing is bound yet: the element binding is part of a vertex array, and the one to draw
    // with may still change.
    Device().indexBuffer = buffer;
}

void BindConstantBuffer(GpuBuffer* buffer)
{
    // Every program's SceneConstants block reads this binding point, so the buffer stays in place
    // when the program changes. Null unbinds it.
    glBindBufferBase(GL_UNIFORM_BUFFER, kSceneConstantsBinding, buffer != nullptr ? buffer->id : 0);
}

void Draw(Topology topology, uint32_t vertexCount)
{
    glDrawArrays(GlTopology(topology), 0, static_cast<GLsizei>(vertexCount));
}

void DrawInstanced(Topology topology, uint32_t vertexCount, uint32_t instanceCount)
{
    glDrawArraysInstanced(GlTopology(topology), 0, static_cast<GLsizei>(vertexCount), static_cast<GLsizei>(instanceCount));
}

namespace {

// Indices firstIndex onwards of the shared index buffer, through the current
// vertex array.
void DrawElements(Topology topology, uint32_t indexCount, uint32_t firstIndex, uint32_t instanceCount)
{
    GlDevice& device = Device();
    GpuLayout* layout = device.currentLayout;
    // Without a pipeline or an index buffer the draw is skipped silently.
    if (layout == nullptr || device.indexBuffer == nullptr)
        return;
    // The element buffer belongs to the vertex array: attach the shared one
    // to the current array the first time it draws with it.
    if (layout->indexBuffer != device.indexBuffer) {
        // Goes into whichever array is bound, so the recorded layout must match the bound one;
        // BindPipeline sets both together.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, device.indexBuffer->id);
        layout->indexBuffer = device.indexBuffer;
    }
    // GL takes the start as a byte offset into the element buffer: index 6 is byte 24.
    const auto offset = static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t);
    glDrawElementsInstanced(GlTopology(topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(offset), static_cast<GLsizei>(instanceCount));
}

} // namespace

void DrawIndexed(Topology topology, uint32_t indexCount, uint32_t firstIndex)
{
    // A single instance draws the same as a plain indexed draw.
    DrawElements(topology, indexCount, firstIndex, 1);
}

void DrawIndexedInstanced(Topology topology, uint32_t indexCount, uint32_t instanceCount)
{
    DrawElements(topology, indexCount, 0, instanceCount);
}

void WaitForGpu()
{
    // Blocks until the GPU has finished all commands given so far.
    glFinish();
}

namespace {
// The query of the running measurement; 0 between measurements.
GLuint gpuTimer = 0;
} // namespace

void BeginGpuTimer()
{
    if (gpuTimer == 0)
        glGenQueries(1, &gpuTimer);
    // GL allows one elapsed-time query at a time, so measurements cannot nest and each needs its
    // EndGpuTimer.
    glBeginQuery(GL_TIME_ELAPSED, gpuTimer);
}

double EndGpuTimer()
{
    glEndQuery(GL_TIME_ELAPSED);
    GLuint64 nanoseconds = 0;
    // Asking for the result waits until the GPU has finished the measured commands, so the call
    // stalls the program.
    glGetQueryObjectui64v(gpuTimer, GL_QUERY_RESULT, &nanoseconds);
    glDeleteQueries(1, &gpuTimer);
    gpuTimer = 0;
    // Nanoseconds to milliseconds: 2500000 gives 2.5. A pending GL error gives -1.0, which no real
    // duration can be.
    return TakeGlError() == S_OK ? static_cast<double>(nanoseconds) / 1e6 : -1.0;
}

} // namespace Platform
