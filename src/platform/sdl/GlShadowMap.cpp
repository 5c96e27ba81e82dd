// GlShadowMap: the sun's shadow map, a depth texture read with a comparing
// sampler, and the pass that draws into it.
#include "platform/sdl/GlDevice.h"

#include <algorithm>

namespace Platform {
namespace {

// Gives the sun its depth texture and switches drawing to it and back. CreateShadowMap leaves the
// texture, its framebuffer and its size in the shared GlDevice; BeginShadowPass reads the last
// two, so a successful create has to come first. Whatever is drawn between BeginShadowPass and
// EndShadowPass lands in the map.
void SetShadowSampling()
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const GLfloat farPlane[] = {1.0f, 1.0f, 1.0f, 1.0f}; // outside the map: nothing in front, lit
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farPlane);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

} // namespace

HRESULT CreateShadowMap(int size, int& sizeInUse)
{
    GlDevice& device = Device();
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // The caller gets back the size really used: 0 becomes 1, and 20000 with a limit of 16384
    // becomes 16384.
    sizeInUse = std::clamp(size, 1, static_cast<int>(largest));
    TakeGlError();
    glGenTextures(1, &device.shadowTexture);
    glActiveTexture(GL_TEXTURE0 + kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, device.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, sizeInUse, sizeInUse, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    SetShadowSampling();
    glActiveTexture(GL_TEXTURE0);
    glGenFramebuffers(1, &device.shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, device.shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, device.shadowTexture, 0);
    // Nothing but depth is attached, so colour output is switched off before the check, which
    // could otherwise report incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    const HRESULT status = TakeGlError();
    if (!complete || FAILED(status)) {
        sizeInUse = 0;
        return FAILED(status) ? status : VT_E_RENDER_TARGET;
    }
    device.shadowSize = sizeInUse;
    return S_OK;
}

void BeginShadowPass()
{
    const GlDevice& device = Device();
    glBindFramebuffer(GL_FRAMEBUFFER, device.shadowFramebuffer);
    glViewport(0, 0, device.shadowSize, device.shadowSize);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Storing back faces keeps the recorded depth off the lit surfaces, which could otherwise
    // shadow themselves in patches.
    glCullFace(GL_FRONT);
}

void EndShadowPass()
{
    const GlDevice& device = Device();
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
    glViewport(device.viewport[0], device.viewport[1], device.viewport[2], device.viewport[3]);
}

} // namespace Platform
