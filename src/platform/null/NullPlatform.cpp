// NullPlatform: every operation of the platform contract (Platform.h,
// Graphics.h, Text.h, Audio.h) doing nothing or answering a fixed value; only the log
// file is real (standard C files), so a run can be checked. Linked with
// the engine in place of the SDL back end, it proves that the engine reaches
// the platform only through the contract: an operation the engine calls that
// the contract lacks, or one the contract names that a back end forgot, fails
// at link time. Run, the program starts, plays one frame on nothing and ends:
// the first message pump asks to quit.
#include "platform/Audio.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstdio>
#include <vector>

namespace Platform {

// Answers the platform contract with static objects, fixed results and empty bodies, so the
// engine's control flow runs with no window, GPU or sound. Handles for windows, shaders, programs,
// layouts and fonts point at one static object per type. Buffers are real heap memory, because
// callers write through the pointer MapDiscard returns; the buffer list owns them until
// ReleaseDevice, and its length is the live object count. The first PumpMessages posts the quit,
// and a flag keeps later pumps silent.
struct Window {};
struct GpuShader {};
struct GpuProgram {};
struct GpuLayout {};
struct Font {};
struct LogFile {
    std::FILE* file = nullptr;
};
struct GpuBuffer {
    std::vector<uint8_t> bytes; // what a fill writes through MapDiscard
};

namespace {

// Handles of one kind compare equal, and none of them may be deleted, since they have static
// storage.
Window theWindow;
GpuShader theShader;
GpuProgram theProgram;
GpuLayout theLayout;
Font theFont;
// Holds pointers, not the buffers themselves, so the addresses CreateBuffer handed out stay valid
// when the list grows.
std::vector<GpuBuffer*> buffers;
// Set by the first pump and not reset, so the quit is posted once per process.
bool quitPosted = false;

} // namespace

// ---- window, input, process ----

Window* OpenWindow(const WindowDesc&) { return &theWindow; }
void ShowWindow(Window*) {}
void PlaceWindow(Window*, const WindowDesc&) {}
void PumpMessages(Window*, MessageQueue& queue)
{
    if (!quitPosted)
        PostQuitMessage(queue, 0);
    quitPosted = true;
}
bool HasKeyboardFocus(const Window*) { return false; }
void HideAndConfineCursor(Window*, Rect) {}
void LeaveFullscreen(Window*) {}
Rect DesktopRect() { return {0, 0, 1280, 720}; }
int StartInputEvents(Window*) { return 0; }
// False comes with the state untouched, so the caller must not read it as filled in. The processor
// time and resident memory readings below behave the same way.
bool ReadPadState(uint8_t, PadState&) { return false; }
void PrepareProcess() {}
void ShowLibraryChatter(bool) {}
std::string ExecutableFolder() { return {}; }
std::string UserDataFolder(std::string_view) { return {}; }
bool CanWriteFolder(const std::string&) { return true; }
void SetDisplayLostHandler(DisplayLostHandler, void*) {}
std::string DisplayName() { return "null"; }
// Time stands still: this and TickMilliseconds give 0 at every call, so two readings differ by 0
// and a loop waiting for either to advance would not end.
uint32_t MillisecondsSinceStart() { return 0; }
void OpenDebugMonitor() {}
bool DebugMonitorOpen() { return false; }
int WriteDebugMonitor(std::string_view) { return 0; }
void ShowErrorBox(Window*, std::string_view utf8Text)
{
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(utf8Text.size()), utf8Text.data());
}
LogFile* OpenLogFile(const char* path)
{
    // Mode "wb" empties an existing file, so each opening starts a new log.
    std::FILE* file = std::fopen(path, "wb");
    return file != nullptr ? new LogFile{file} : nullptr;
}
int WriteLogFile(LogFile* file, std::string_view bytes)
{
    // The flush runs even after a short write, and 0 needs both to succeed: 7 of 10 bytes taken
    // gives EIO. The file must not be null here, unlike in CloseLogFile.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file->file) == bytes.size();
    return std::fflush(file->file) == 0 && written ? 0 : EIO;
}
void CloseLogFile(LogFile* file)
{
    // OpenLogFile returns null when the file cannot be opened, and that result may be passed here
    // as it is.
    if (file == nullptr)
        return;
    std::fclose(file->file);
    delete file;
}
bool ReadSystemTimes(ProcessorTimes&) { return false; }
bool ReadProcessTimes(ProcessorTimes&) { return false; }
uint64_t TickMilliseconds() { return 0; }
bool ReadResidentSetBytes(uint64_t&) { return false; }
void ReturnFreedMemory() {}

void PreferLargePages(void*, size_t) {}

// ---- graphics ----

HRESULT QueryAdapter(Window*, AdapterFacts& facts)
{
    facts.description = "null";
    return S_OK;
}
HRESULT DisplayModeCount(int& count)
{
    // No modes, reported as success; FillDisplayModes agrees by leaving an empty list.
    count = 0;
    return S_OK;
}
HRESULT FillDisplayModes(std::vector<DisplayMode>& modes)
{
    modes.clear();
    return S_OK;
}
int TotalPhysicalMemory(uint64_t& bytes)
{
    bytes = 0;
    return 0;
}
HRESULT CreateSwapChain(Window*, const SwapChainDesc&) { return S_OK; }
int SamplesPerPixel() { return 0; }
bool SwapIntervalApplied() { return true; }
HRESULT CreateBackBuffer() { return S_OK; }
HRESULT CreateDepthBuffer() { return S_OK; }
HRESULT CreateRenderTarget() { return S_OK; }
void SetDepthState(const DepthState&) {}
void SetRasterizerState() {}
void SetBlendState() {}
void SetViewport(float, float, float, float) {}
HRESULT CreateShadowMap(int size, int& sizeInUse)
{
    // The requested size is echoed as the size in use, so 2048 gives 2048, though no map exists.
    sizeInUse = size;
    return S_OK;
}
void BeginShadowPass() {}
void EndShadowPass() {}
void Clear(const Rgba&, float) {}
HRESULT Present(bool) { return S_OK; }
void ReleaseDevice()
{
    // Ends the life of every buffer pointer handed out. Clearing the list afterwards keeps a
    // second call from deleting them again and brings LiveGpuObjects to 0.
    for (GpuBuffer* buffer : buffers)
        delete buffer;
    buffers.clear();
}
bool DeviceReady() { return true; }
HRESULT CompileShader(ShaderStage, const std::string&, GpuShader*& shader, std::string& messages)
{
    // Any source compiles, as it is not looked at; clearing the messages keeps text from an
    // earlier call from being read as this one's.
    shader = &theShader;
    messages.clear();
    return S_OK;
}
HRESULT LinkProgram(GpuShader*, GpuShader*, GpuProgram*& program, std::string& messages)
{
    program = &theProgram;
    messages.clear();
    return S_OK;
}
HRESULT CreateInputLayout(GpuShader*, GpuLayout*& layout)
{
    layout = &theLayout;
    return S_OK;
}
HRESULT CreateBuffer(BufferBinding, uint32_t byteWidth, GpuBuffer*& buffer)
{
    // The parentheses matter: they ask for byteWidth zeroed bytes, where braces would mean a list
    // of one element.
    buffer = new GpuBuffer{std::vector<uint8_t>(byteWidth)};
    buffers.push_back(buffer);
    return S_OK;
}
// The size came in as a uint32_t and the vector is not resized afterwards, so the cast loses
// nothing.
uint32_t ByteWidth(const GpuBuffer* buffer) { return static_cast<uint32_t>(buffer->bytes.size()); }
// The same address comes back at each call until ReleaseDevice, and the earlier contents are still
// there.
void* MapDiscard(GpuBuffer* buffer) { return buffer->bytes.data(); }
void Unmap(GpuBuffer*) {}
void BindPipeline(GpuProgram*, GpuLayout*, GpuBuffer*, uint32_t) {}
void AttachInstanceBuffer(GpuLayout*, GpuBuffer*) {}
void BindIndexBuffer(GpuBuffer*) {}
void BindConstantBuffer(GpuBuffer*) {}
void Draw(Topology, uint32_t) {}
void DrawIndexed(Topology, uint32_t, uint32_t) {}
void DrawInstanced(Topology, uint32_t, uint32_t) {}
void SetProgramInt(GpuProgram*, const char*, int) {}
void DrawIndexedInstanced(Topology, uint32_t, uint32_t) {}
std::vector<uint8_t> ReadColorTarget(int& width, int& height)
{
    // A size of 0 by 0 matches the empty pixel vector, so loops over rows or columns do not run.
    width = height = 0;
    return {};
}
void WaitForGpu() {}
void BeginGpuTimer() {}
// Negative, so it cannot be mistaken for a measured time.
double EndGpuTimer() { return -1.0; }
// Counts buffers alone; the static shader, program and layout are not included.
int LiveGpuObjects() { return static_cast<int>(buffers.size()); }

// ---- text ----

HRESULT OpenFont(const std::string& family, Font*& font, std::string& description)
{
    font = &theFont;
    description = family;
    return S_OK;
}
LineExtent LayOutLine(Font*, float, std::wstring_view, std::vector<GlyphPlacement>& glyphs)
{
    // The run is emptied to match the zero extent, so glyphs of an earlier line do not remain in a
    // reused vector.
    glyphs.clear();
    return {};
}
void AppendGlyphQuads(Font*, float, std::span<const GlyphPlacement>, float, float, uint32_t,
                      std::vector<TextVertex>&)
{
}
void DrawTextVertices(const std::vector<TextVertex>&) {}
void CloseFonts() {}
void RenderTextImage(TextImage*&, const std::vector<TextVertex>&) {}
void DrawTextImage(const TextImage*) {}
// RenderTextImage creates nothing here, so there is nothing to free and the caller's pointer is
// just reset.
void ReleaseTextImage(TextImage*& image) { image = nullptr; }

// ---- audio: no device ----

bool OpenAudio(int, std::string& reason)
{
    reason = "no audio device (null platform)";
    return false;
}
void CloseAudio() {}
bool AudioOpen() { return false; }
AudioBuffer* CreateAudioBuffer(std::span<const int16_t>, int, int) { return nullptr; }
void ReleaseAudioBuffer(AudioBuffer*) {}
void PlayVoice(int, AudioBuffer*, const VoiceSettings&) {}
void UpdateVoice(int, const VoiceSettings&) {}
void StopVoice(int) {}
bool VoicePlaying(int) { return false; }
void PauseVoices(int, int, bool) {}
void SetListener(const Float3&, const Float3&, const Float3&, float) {}

} // namespace Platform
