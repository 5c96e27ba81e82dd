// The OpenGL device shared by the SDL back end's graphics files.
#pragma once

#include "platform/Graphics.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

struct GpuShader {
    GLuint id = 0;
};

struct GpuProgram {
    GLuint id = 0;
};

struct GpuLayout {
    GLuint vertexArray = 0;
    const GpuBuffer* vertexBuffer = nullptr; // what the attribute pointers read
    uint32_t stride = 0;
    const GpuBuffer* indexBuffer = nullptr;  // the vertex array's element buffer
};

struct GpuBuffer {
    GLuint id = 0;
    uint32_t byteWidth = 0;
};

struct GlDevice {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int width = 0;
    int height = 0;
    bool swapIntervalApplied = false;
    GLint maxViewport[2] = {0, 0}; // the largest drawable a present can fill
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
    GLuint framebuffer = 0;
    // Multisampled targets the frame is drawn into when samples > 1; the
    // frame is resolved into `framebuffer` before it is shown or read.
    int samples = 0;
    GLuint multisampleColor = 0;
    GLuint multisampleDepth = 0;
    GLuint multisampleFramebuffer = 0;
    // The shadow map: a depth texture and the framebuffer that draws into it.
    int shadowSize = 0;
    GLuint shadowTexture = 0;
    GLuint shadowFramebuffer = 0;
    std::array<GLint, 4> viewport{}; // the frame's, as SetViewport last set it
    bool headless = false; // a video driver without a screen
    // Without a screen nothing waits at the swap: a fence per frame, and the
    // one from two frames back waited for, keeps at most two frames queued.
    std::array<GLsync, 2> frameFences{};
    size_t nextFence = 0;
    bool windowHasDepth = false;
    bool drawsToWindow = false; // frames go straight into the window's drawable
    GpuLayout* currentLayout = nullptr;
    const GpuBuffer* indexBuffer = nullptr;
    std::vector<std::unique_ptr<GpuShader>> shaders;
    std::vector<std::unique_ptr<GpuProgram>> programs;
    std::vector<std::unique_ptr<GpuLayout>> layouts;
    std::vector<std::unique_ptr<GpuBuffer>> buffers;
};

GlDevice& Device();

// Hands a new object to one of the device's registries; the device releases
// it with everything else.
template <typename Object>
Object* Register(std::vector<std::unique_ptr<Object>>& registry, Object object)
{
    registry.push_back(std::make_unique<Object>(std::move(object)));
    return registry.back().get();
}
// The first pending GL error as a status, clearing every pending one.
HRESULT TakeGlError();
// Where the frame is drawn (see GlDevice.cpp).
GLuint DrawFramebuffer();
// The texture unit the shadow map stays bound to.
inline constexpr GLint kShadowMapUnit = 1;

} // namespace Platform
