// The device's release and its count of live objects: the device's own
// objects together with the text objects made on it.
#include "platform/sdl/GlDevice.h"
#include "platform/sdl/GlText.h"

#include <SDL.h>

namespace Platform {

namespace {

// ReleaseDevice deletes the text objects, the fences, the registered objects and the targets while
// their context still exists, and the context last. It then resets the shared device, so a second
// call finds no context and returns at once. LiveGpuObjects counts the same holdings except the
// fences, so after a release only text objects could still add to it.
template <typename Object, typename Release>
void ReleaseAll(std::vector<std::unique_ptr<Object>>& objects, Release release)
{
    for (auto& object : objects)
        release(*object);
    objects.clear();
}

} // namespace

void ReleaseDevice()
{
    GlDevice& device = Device();
    if (device.context == nullptr)
        return;
    ReleaseTextObjects();
    for (GLsync& fence : device.frameFences) {
        if (fence != nullptr)
            glDeleteSync(fence);
        fence = nullptr;
    }
    ReleaseAll(device.shaders, [](GpuShader& s) { glDeleteShader(s.id); });
    ReleaseAll(device.programs, [](GpuProgram& p) { glDeleteProgram(p.id); });
    ReleaseAll(device.layouts, [](GpuLayout& l) { glDeleteVertexArrays(1, &l.vertexArray); });
    ReleaseAll(device.buffers, [](GpuBuffer& b) { glDeleteBuffers(1, &b.id); });
    // GL ignores the name 0 in these deletes, so targets that were not created need no check.
    glDeleteFramebuffers(1, &device.framebuffer);
    glDeleteRenderbuffers(1, &device.colorBuffer);
    glDeleteRenderbuffers(1, &device.depthBuffer);
    glDeleteFramebuffers(1, &device.multisampleFramebuffer);
    glDeleteRenderbuffers(1, &device.multisampleColor);
    glDeleteRenderbuffers(1, &device.multisampleDepth);
    glDeleteFramebuffers(1, &device.shadowFramebuffer);
    glDeleteTextures(1, &device.shadowTexture);
    SDL_GL_DeleteContext(device.context);
    device = GlDevice{};
}

int LiveGpuObjects()
{
    const GlDevice& device = Device();
    const auto count = device.shaders.size() + device.programs.size() + device.layouts.size() + device.buffers.size();
    // Each comparison adds 1 for a handle that exists: two shaders, one program, the own
    // framebuffer with its colour and depth, and the context make 7, plus the text objects.
    return static_cast<int>(count) + LiveTextObjects() + (device.framebuffer != 0) + (device.colorBuffer != 0) +
           (device.depthBuffer != 0) + (device.context != nullptr) + (device.multisampleFramebuffer != 0) +
           (device.multisampleColor != 0) + (device.multisampleDepth != 0) + (device.shadowTexture != 0) +
           (device.shadowFramebuffer != 0);
}

} // namespace Platform
