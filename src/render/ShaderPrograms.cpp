// ShaderPrograms: building the three programs and making one current.
#include "render/ShaderPrograms.h"

#include "render/RenderContext.h"
#include "diagnostics/FailureReport.h"
#include "diagnostics/Log.h"
#include "core/ColorVertex.h"
#include "core/FileRead.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {


// The whole file; the status of why it could not be read otherwise (missing,
// a link loop, a folder...).
HRESULT ReadFile(const std::string& path, std::string& text)
{
    std::string reason;
    int error = 0;
    return ReadRegularFile(path, text, reason, &error) == FileReadError::None ? S_OK : HRESULT_FROM_WIN32(error);
}

// The file named by a line `#include "NAME.glsl"` (NAME of letters, digits
// and '_', so that only the shader folder is reached); empty for any other
// line.
std::string IncludedFile(std::string_view line)
{
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    constexpr std::string_view kOpening = "#include \"", kClosing = ".glsl\"";
    if (!line.starts_with(kOpening) || !line.ends_with(kClosing) || line.size() == kOpening.size() + kClosing.size())
        return {};
    const std::string_view name = line.substr(kOpening.size(), line.size() - kOpening.size() - 1);
    const std::string_view stem = name.substr(0, name.size() - 5);
    const bool plain = std::all_of(stem.begin(), stem.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    return plain ? std::string(name) : std::string();
}

// With ShadKind on, the programs are built with the sun's light and shadow
// (SCENE_LIT); the flat default leaves that code out, so a flat pixel costs
// what it cost before the light existed. `#line 1` keeps the compiler's line
// numbers those of the file.
std::string_view Defines(const Settings& settings)
{
    return settings.ShadKind != 0 ? "#define SCENE_LIT 1\n#line 1\n" : "";
}

// A program's source with each include line replaced by its file, one level
// deep (an included file's own include lines reach the compiler, which
// rejects them), after `defines`.
HRESULT ReadSource(const std::string& path, std::string_view defines, std::string& source)
{
    std::string text;
    if (const HRESULT status = ReadFile(path, text); FAILED(status))
        return status;
    source = defines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        const std::string included = IncludedFile(line);
        std::string piece;
        if (included.empty())
            source.append(line);
        else if (const HRESULT status = ReadFile(kShaderFolder + included, piece); FAILED(status))
            return status;
        else
            source += piece;
        source += '\n';
        start = end + 1;
    }
    return S_OK;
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

bool LoadShaderProgram(RenderContext& ctx, ShaderProgram& program, uint32_t stride, uint32_t capacity,
                       const std::wstring& name)
{
    const std::string path = kShaderFolder + ToUtf8(name) + ".glsl";
    std::string source, messages;
    if (!Check(ctx, ReadSource(path, Defines(ctx.settings), source), Messages::kCompileShader) ||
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
