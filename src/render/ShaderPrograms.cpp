// ShaderPrograms: building the three programs and making one current.
#include "render/ShaderPrograms.h"

#include "render/RenderContext.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"
#include "render/Batches.h"
#include "core/FileRead.h"
#include "core/TextEncoding.h"

#include <cerrno>

namespace {

constexpr uint32_t kMainStride = 32;
constexpr uint32_t kColorVertexStride = 28;

// The whole source file; the status of why it could not be read otherwise
// (missing, a link loop, a folder...).
HRESULT ReadSource(const std::string& path, std::string& source)
{
    std::string reason;
    int error = 0;
    return ReadRegularFile(path, source, reason, &error) == FileReadError::None ? S_OK : HRESULT_FROM_WIN32(error);
}

// Reports a failed step; the compiler's or linker's own words follow on the
// next line so that whoever edits the shader sees what is wrong.
bool Check(RenderContext& ctx, HRESULT status, std::wstring_view message, const std::string& compilerMessages = {})
{
    if (CheckStep(ctx.diagnostics, status, message))
        return true;
    if (!compilerMessages.empty())
        Log(ctx.diagnostics, LineKind::Error, false, FromUtf8(compilerMessages) + L"\n");
    return false;
}

} // namespace

HRESULT LoadShaders(RenderContext& ctx)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Loading shaders...");
    RendererState& r = ctx.renderer;
    if (!LoadShaderProgram(ctx, r.mainProgram, kMainStride, kProgramCapacity, L"main") ||
        !LoadShaderProgram(ctx, r.testProgram, kColorVertexStride, kProgramCapacity, L"test") ||
        !LoadShaderProgram(ctx, r.plainProgram, kColorVertexStride, kProgramCapacity, L"plain") ||
        !LoadBatchPrograms(ctx))
        return ctx.diagnostics.lastResult;
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
    return S_OK;
}

bool LoadShaderProgram(RenderContext& ctx, ShaderProgram& program, uint32_t stride, uint32_t capacity,
                       const std::wstring& name)
{
    const std::string path = kShaderFolder + ToUtf8(name) + ".glsl";
    std::string source, messages;
    if (!Check(ctx, ReadSource(path, source), Messages::kCompileShader) ||
        !Check(ctx, Platform::CompileShader(Platform::ShaderStage::Vertex, source, program.vertexShader, messages),
               Messages::kCompileShader, messages) ||
        !Check(ctx, Platform::CreateInputLayout(program.vertexShader, program.inputLayout), Messages::kInputLayout) ||
        !Check(ctx, Platform::CompileShader(Platform::ShaderStage::Pixel, source, program.pixelShader, messages),
               Messages::kCompileShader, messages) ||
        !Check(ctx, Platform::LinkProgram(program.vertexShader, program.pixelShader, program.program, messages),
               Messages::kCreateShader, messages) ||
        !Check(ctx, Platform::CreateBuffer(Platform::BufferBinding::Vertex, stride * capacity, program.vertexBuffer),
               Messages::kShaderVertexBuffer))
        return false;
    program.stride = stride;
    program.capacity = capacity;
    program.loaded = true;
    return true;
}

bool BindProgram(RendererState& renderer, ShaderProgram& program)
{
    if (!program.loaded)
        return false;
    if (renderer.CurrentProgram == &program)
        return true;
    renderer.CurrentProgram = &program;
    Platform::BindPipeline(program.program, program.inputLayout, program.vertexBuffer, program.stride);
    return true;
}
