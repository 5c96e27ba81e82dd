// GlDevice: the OpenGL context, the adapter facts, the colour and depth
// targets, the fixed pipeline states and presentation.
//
// When the window's drawable has the engine's resolution and a depth buffer,
// frames are drawn straight into it and Present only swaps. Otherwise the
// engine draws into a framebuffer of its own resolution and Present stretches
// it over the drawable first. Clear checks the size every frame, so a window
// forced to another size from outside switches over. On a driver
// without a screen (offscreen, for tests and benchmarks) frames stay in the
// own target: nothing would show a copy. With multisampling the frame is
// drawn into multisampled targets of the same size and resolved into the own
// target before it is shown or read.
#include "platform/sdl/GlDevice.h"
#include "platform/sdl/LibraryChatter.h"
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <cerrno>
#include <sys/sysinfo.h>

namespace Platform {
namespace {

constexpr GLenum kGpuMemoryInfoDedicatedNvx = 0x9047; // kilobytes

GlDevice device;

HRESULT EnsureContext(Window* window)
{
    if (device.context != nullptr)
        return S_OK;
    if (window == nullptr)
        return VT_E_GRAPHICS_CONTEXT;
    const QuietLibraries quiet;
    device.context = SDL_GL_CreateContext(window->sdl);
    if (device.context == nullptr)
        return VT_E_GRAPHICS_CONTEXT;
    device.window = window->sdl;
    return S_OK;
}

// Clip-space depth 0..1, as the engine's projections produce it.
void UseZeroToOneDepth()
{
    if (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"))
        glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
}

HRESULT CreateRenderbuffer(GLuint& renderbuffer, GLenum format, int samples = 0)
{
    TakeGlError();
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, device.width, device.height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, device.width, device.height);
    return TakeGlError();
}

// A framebuffer of a colour and a depth renderbuffer; false when incomplete.
bool AttachTargets(GLuint& framebuffer, GLuint color, GLuint depth)
{
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

HRESULT CreateMultisampleTargets()
{
    if (device.samples <= 1)
        return S_OK;
    if (FAILED(CreateRenderbuffer(device.multisampleColor, GL_RGB8, device.samples)))
        return VT_E_RENDER_TARGET;
    // The driver may give more samples than asked (llvmpipe has 4 alone):
    // the count in use is the one it gave, and depth takes the same.
    GLint given = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    device.samples = given > 1 ? given : device.samples;
    if (FAILED(CreateRenderbuffer(device.multisampleDepth, GL_DEPTH_COMPONENT32F, device.samples)) ||
        !AttachTargets(device.multisampleFramebuffer, device.multisampleColor, device.multisampleDepth))
        return VT_E_RENDER_TARGET;
    return TakeGlError();
}

// Copies the multisampled frame, averaged per pixel, into the own target;
// drawing goes on into the multisampled one.
void ResolveSamples()
{
    if (device.multisampleFramebuffer == 0)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, device.multisampleFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, device.framebuffer);
    glBlitFramebuffer(0, 0, device.width, device.height, 0, 0, device.width, device.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
}

bool WindowHasDepthBuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint type = GL_NONE, bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    TakeGlError();
    return bits >= 24;
}

// The window when it can take the frame as it is, else the own target.
void ChooseDrawTarget(int drawableWidth, int drawableHeight)
{
    device.drawsToWindow = !device.headless && device.windowHasDepth && device.multisampleFramebuffer == 0 &&
                           drawableWidth == device.width && drawableHeight == device.height;
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
}

// As the window's size stands now: a window resized from outside since the
// last frame is not drawn into before its size is checked.
void ChooseDrawTargetForWindow()
{
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(device.window, &drawableWidth, &drawableHeight);
    ChooseDrawTarget(drawableWidth, drawableHeight);
}

} // namespace

// Where the frame is drawn: the multisampled target, else the window when
// it takes the frame as it is, else the own target.
GLuint DrawFramebuffer()
{
    if (device.multisampleFramebuffer != 0)
        return device.multisampleFramebuffer;
    return device.drawsToWindow ? 0 : device.framebuffer;
}

GlDevice& Device()
{
    return device;
}

HRESULT TakeGlError()
{
    HRESULT status = S_OK;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (status == S_OK)
            status = error == GL_OUT_OF_MEMORY ? VT_E_GPU_OUT_OF_MEMORY : VT_E_GPU_REFUSED;
    }
    return status;
}

HRESULT QueryAdapter(Window* window, AdapterFacts& facts)
{
    // Without a display there is no window: the graphics library was never the problem.
    if (!EnsureVideo() || window == nullptr)
        return VT_E_NO_DISPLAY;
    if (const HRESULT status = EnsureContext(window); FAILED(status))
        return status;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer == nullptr)
        return VT_E_ADAPTER;
    facts.description = renderer;
    facts.dedicatedVideoMemory = 0;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kilobytes = 0;
        glGetIntegerv(kGpuMemoryInfoDedicatedNvx, &kilobytes);
        facts.dedicatedVideoMemory = static_cast<uint64_t>(kilobytes) * 1024u;
    }
    return S_OK;
}

HRESULT DisplayModeCount(int& count)
{
    count = EnsureVideo() ? SDL_GetNumDisplayModes(0) : -1;
    return count < 0 ? VT_E_DISPLAY_MODES : S_OK;
}

HRESULT FillDisplayModes(std::vector<DisplayMode>& modes)
{
    for (size_t i = 0; i < modes.size(); ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, static_cast<int>(i), &mode) != 0)
            return VT_E_DISPLAY_MODES;
        // SDL knows whole hertz; 0 means the rate is unknown.
        const auto hertz = static_cast<uint32_t>(mode.refresh_rate);
        modes[i] = {mode.w, mode.h, hertz, hertz != 0 ? 1u : 0u};
    }
    return S_OK;
}

int TotalPhysicalMemory(uint64_t& bytes)
{
    struct sysinfo info{};
    if (sysinfo(&info) != 0)
        return errno;
    bytes = static_cast<uint64_t>(info.totalram) * info.mem_unit;
    return 0;
}

HRESULT CreateSwapChain(Window* window, const SwapChainDesc& desc)
{
    if (!EnsureVideo() || FAILED(EnsureContext(window)))
        return VT_E_GRAPHICS_CONTEXT;
    if (SDL_GL_MakeCurrent(device.window, device.context) != 0)
        return VT_E_GRAPHICS_CONTEXT;
    device.width = desc.width;
    device.height = desc.height;
    device.swapIntervalApplied = SDL_GL_SetSwapInterval(desc.vsync ? 1 : 0) == 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, device.maxViewport);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    device.samples = std::min(desc.samples, static_cast<int>(maxSamples));
    if (device.samples <= 1)
        device.samples = 0;
    UseZeroToOneDepth();
    TakeGlError();
    return S_OK;
}

bool SwapIntervalApplied()
{
    return device.swapIntervalApplied;
}

int SamplesPerPixel()
{
    return device.samples;
}

// Colour without alpha, like the window's drawable: a window with alpha
// would let a compositor show the desktop through the cleared background.
HRESULT CreateBackBuffer()
{
    return CreateRenderbuffer(device.colorBuffer, GL_RGB8);
}

HRESULT CreateDepthBuffer()
{
    return CreateRenderbuffer(device.depthBuffer, GL_DEPTH_COMPONENT32F);
}

HRESULT CreateRenderTarget()
{
    if (!AttachTargets(device.framebuffer, device.colorBuffer, device.depthBuffer) ||
        FAILED(CreateMultisampleTargets()))
        return VT_E_RENDER_TARGET;
    const HRESULT status = TakeGlError();
    device.headless = IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    device.windowHasDepth = WindowHasDepthBuffer();
    ChooseDrawTargetForWindow();
    return status;
}

void SetDepthState(const DepthState& state)
{
    if (state.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void SetRasterizerState()
{
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_SCISSOR_TEST);
}

void SetBlendState()
{
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
    glBlendEquation(GL_FUNC_ADD);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SetViewport(float x, float y, float width, float height)
{
    // Top-left origin as the engine gives it; GL counts rows from the bottom.
    device.viewport = {static_cast<GLint>(x), static_cast<GLint>(static_cast<float>(device.height) - y - height),
                       static_cast<GLint>(width), static_cast<GLint>(height)};
    glViewport(device.viewport[0], device.viewport[1], device.viewport[2], device.viewport[3]);
    glDepthRange(0.0, 1.0);
}

void Clear(const Rgba& color, float depth)
{
    ChooseDrawTargetForWindow();
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(depth);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A display's swap chain holds the program back when frames pile up; a
// screenless driver does not, and the driver's queue (and its memory) would
// grow without bound. Waits for the frame before last instead.
void LimitQueuedFrames()
{
    GLsync& oldest = device.frameFences[device.nextFence];
    if (oldest != nullptr) {
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(oldest);
    }
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    device.nextFence = (device.nextFence + 1) % device.frameFences.size();
}

HRESULT Present(bool)
{
    // The swap interval set with the swap chain decides whether this waits.
    int drawableWidth = 0, drawableHeight = 0;
    SDL_GL_GetDrawableSize(device.window, &drawableWidth, &drawableHeight);
    // The window is not resizable, but an outside tool can still force it to
    // a size no driver can draw into; such frames are not shown.
    if (drawableWidth > device.maxViewport[0] || drawableHeight > device.maxViewport[1])
        return TakeGlError();
    // Without a screen nothing is shown: a read resolves when it needs to.
    if (!device.drawsToWindow && !device.headless) {
        ResolveSamples();
        // Same size: a straight copy; filtering is only worth its cost when stretching.
        const bool sameSize = drawableWidth == device.width && drawableHeight == device.height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, device.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, device.width, device.height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    }
    SDL_GL_SwapWindow(device.window);
    if (device.headless)
        LimitQueuedFrames();
    return TakeGlError();
}

bool DeviceReady()
{
    return device.framebuffer != 0;
}

std::vector<uint8_t> ReadColorTarget(int& width, int& height)
{
    width = device.width;
    height = device.height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
    ResolveSamples();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, device.drawsToWindow ? 0 : device.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < height; ++row)
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>(rowBytes * static_cast<size_t>(height - 1 - row)),
                    rowBytes, topDown.begin() + static_cast<ptrdiff_t>(rowBytes * static_cast<size_t>(row)));
    return topDown;
}

} // namespace Platform
