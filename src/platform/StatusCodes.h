// Status codes: 32-bit values of the HRESULT kind, negative on failure. The
// platform reports its failures with these; ErrorText gives each its text.
#pragma once

#include <cstdint>

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT DISP_E_BUFFERTOOSMALL = static_cast<HRESULT>(0x80020013);

constexpr bool FAILED(HRESULT code) { return code < 0; }

// A system error number as a status: positive numbers become 0x8007xxxx with
// their low 16 bits; zero and negative values pass unchanged.
constexpr HRESULT HRESULT_FROM_WIN32(int32_t error)
{
    if (error <= 0)
        return error;
    return static_cast<HRESULT>(0x80070000u | (static_cast<uint32_t>(error) & 0xFFFFu));
}

// Failures of the graphics layer, in the engine's own range.
constexpr HRESULT VT_E_GRAPHICS_CONTEXT = static_cast<HRESULT>(0x8004A002);
constexpr HRESULT VT_E_ADAPTER = static_cast<HRESULT>(0x8004A003);
constexpr HRESULT VT_E_DISPLAY_MODES = static_cast<HRESULT>(0x8004A004);
constexpr HRESULT VT_E_GPU_OUT_OF_MEMORY = static_cast<HRESULT>(0x8004A005);
constexpr HRESULT VT_E_GPU_REFUSED = static_cast<HRESULT>(0x8004A006);
constexpr HRESULT VT_E_RENDER_TARGET = static_cast<HRESULT>(0x8004A007);
constexpr HRESULT VT_E_SHADER_COMPILE = static_cast<HRESULT>(0x8004A008);
constexpr HRESULT VT_E_SHADER_LINK = static_cast<HRESULT>(0x8004A009);
constexpr HRESULT VT_E_INPUT_LAYOUT = static_cast<HRESULT>(0x8004A00A);
constexpr HRESULT VT_E_MAP = static_cast<HRESULT>(0x8004A00B);
constexpr HRESULT VT_E_FONT_LIBRARY = static_cast<HRESULT>(0x8004A00C);
constexpr HRESULT VT_E_FONT_NOT_FOUND = static_cast<HRESULT>(0x8004A00D);
constexpr HRESULT VT_E_FONT_FILE = static_cast<HRESULT>(0x8004A00E);
constexpr HRESULT VT_E_NO_DISPLAY = static_cast<HRESULT>(0x8004A00F);
