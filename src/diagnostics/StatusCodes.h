// Status codes: 32-bit values of the HRESULT kind, negative on failure.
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
