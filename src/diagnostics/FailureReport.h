// FailureReport: status texts, the failure box and the message catalogue.
#pragma once

#include "platform/StatusCodes.h"

#include <initializer_list>
#include <string>
#include <string_view>

struct Diagnostics;

// The text for a status: the engine's table (a display that could not be
// opened is named), the C library's text for codes made from errno, else
// "IDispatch error #n" or "Unknown error 0x..".
std::wstring ErrorText(HRESULT code);

// Logs the code, shows `messageTemplate` filled with the status text and the
// code (the font name first when given) in the "Error" box, returns the code.
HRESULT ReportFailure(Diagnostics& diagnostics, HRESULT code, std::wstring_view messageTemplate,
                      const wchar_t* fontName = nullptr);

// A step's status: stored in lastResult and, when it failed, reported with
// `messageTemplate`. True when the step succeeded.
bool CheckStep(Diagnostics& diagnostics, HRESULT status, std::wstring_view messageTemplate);

// Start-up's last word on a failed step: the error line, then the step's
// fatal message alone in the "Error" box.
void ReportFatal(Diagnostics& diagnostics, HRESULT code, std::wstring_view fatalMessage);

// Fills a catalogue template: each "%s" takes the next text, "%X" the code in
// upper-case hexadecimal; the result is cut to the 511 characters of the box.
std::wstring FormatReport(std::wstring_view messageTemplate, std::initializer_list<std::wstring_view> texts,
                          HRESULT code);

// The catalogue of message-box texts.
namespace Messages {
inline constexpr std::wstring_view kFactory = L"Unable to create DirectX graphics interface factory.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kAdapter = L"Unable to enumerate graphic adapter.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kOutput = L"Unable to enumerate output device.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kModesCount = L"Unable to enumerate output modes count.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kModesList = L"Unable to fill output modes list.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kGpuDescription = L"Unable to get GPU description.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kMemoryInfo = L"Unable to get memory info.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kSwapchain = L"Unable to create swapchain.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kSurface = L"Unable to create surface buffer.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kRenderTarget = L"Unable to create render target.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kDepthTexture = L"Unable to create depth stencil texture.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kDepthState = L"Unable to create depth stencil state.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kDepthView = L"Unable to create depth stencil view.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kRasterizer = L"Unable to create rasterizer state.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kBlendState = L"Unable to create alpha blending state.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kCompileShader = L"Unable to compile shader from file.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kCreateShader = L"Unable to create shader.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kInputLayout = L"Unable to create input layout from shader.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kShaderVertexBuffer = L"Unable to create shader's vertex buffer.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kIndexBuffer = L"Unable to create index buffer.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kConstantBuffer = L"Unable to create constant buffer.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kMapBuffer = L"Unable to map buffer data.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kFillBuffer = L"Unable to fill buffer with data.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kFontFactory = L"Unable to create font wrapper factory.\nError code: %s (0x%X)";
inline constexpr std::wstring_view kFontWrapper = L"Unable to create font wrapper for font \"%s\".\nError code: %s (0x%X)";

inline constexpr std::wstring_view kFatalDebugMonitor = L"Debug monitor creation failed! Program will now terminate.";
inline constexpr std::wstring_view kFatalHardware = L"Hardware enumeration failed! Program will now terminate.";
inline constexpr std::wstring_view kFatalDevice = L"DirectX11 initialization failed! Program will now terminate.";
inline constexpr std::wstring_view kFatalInput = L"HID objects registration failed! Program will now terminate.";
inline constexpr std::wstring_view kFatalShaders = L"Shaders initialization failed! Program will now terminate.";
inline constexpr std::wstring_view kFatalFonts = L"Fonts initialization failed! Program will now terminate.";
inline constexpr std::wstring_view kFatalGraphics = L"Graphics initialization failed! Program will now terminate.";
inline constexpr std::wstring_view kFatalPhysics = L"Physics initialization failed! Program will now terminate.";
inline constexpr std::wstring_view kFatalStartingFiles = L"Could not load starting files! Program will now terminate.";
} // namespace Messages
