// FailureReport: ErrorText, ReportFailure and the fatal start-up report.
#include "diagnostics/FailureReport.h"

#include "diagnostics/Diagnostics.h"
#include "platform/Platform.h"
#include "diagnostics/Log.h"
#include "core/TextEncoding.h"

#include <cstring>
#include <cwchar>
#include <iterator>

namespace {

// Turns a status code into readable text, fills a message template with it and shows the result in
// the error box. CheckStep records a step's status and passes failures to ReportFailure, which
// logs the code, gets its text from ErrorText, builds the message with FormatReport and ends in
// ShowBox. ReportFatal logs and shows a ready-made message without formatting it. This limit
// counts the terminator, so 511 characters of a message remain.
constexpr size_t kBoxCharacters = 512;

struct StatusText {
    HRESULT code;
    const wchar_t* text;
};

// Texts for the status codes the engine itself produces.
constexpr StatusText kStatusTexts[] = {
    {E_FAIL, L"Unspecified error"},
    {DISP_E_BUFFERTOOSMALL, L"Buffer too small."},
    {VT_E_GRAPHICS_CONTEXT, L"No OpenGL 3.3 core context could be made on the main window."},
    {VT_E_ADAPTER, L"The graphics driver did not describe its adapter."},
    {VT_E_DISPLAY_MODES, L"The display modes could not be read."},
    {VT_E_GPU_OUT_OF_MEMORY, L"The graphics driver is out of memory."},
    {VT_E_GPU_REFUSED, L"The graphics driver refused the request."},
    {VT_E_RENDER_TARGET, L"The render target is incomplete."},
    {VT_E_SHADER_COMPILE, L"The shader did not compile."},
    {VT_E_SHADER_LINK, L"The shader stages did not link."},
    {VT_E_INPUT_LAYOUT, L"The vertex shader's inputs do not match the ColorVertex layout."},
    {VT_E_MAP, L"The buffer could not be mapped."},
    {VT_E_FONT_LIBRARY, L"The font library could not be started."},
    {VT_E_FONT_NOT_FOUND, L"No installed font matches the family."},
    {VT_E_FONT_FILE, L"The font file could not be opened."},
};

// Recognises what HRESULT_FROM_WIN32 makes of a positive error number: 0x80070002 passes, and its
// low 16 bits give back error 2.
bool IsErrnoStatus(HRESULT code)
{
    return (static_cast<uint32_t>(code) & 0xFFFF0000u) == 0x80070000u;
}

std::wstring FallbackText(HRESULT code)
{
    const auto value = static_cast<uint32_t>(code);
    wchar_t buffer[32];
    // Codes above 0x80040200 are numbered from that base, so 0x80040201 gives "IDispatch error
    // #1". The base itself would be number 0 and falls to the hexadecimal text.
    if (value >= 0x80040200u && value <= 0x8004FFFFu && (value & 0xFFFFu) != 0x200u)
        std::swprintf(buffer, std::size(buffer), L"IDispatch error #%d", static_cast<int>((value & 0xFFFFu) - 0x200u));
    else
        std::swprintf(buffer, std::size(buffer), L"Unknown error 0x%X", value);
    return buffer;
}

void AppendHex(std::wstring& out, HRESULT code)
{
    // Room for eight hexadecimal digits and the terminator, the longest a 32-bit code can need.
    wchar_t hex[9];
    std::swprintf(hex, std::size(hex), L"%X", static_cast<unsigned>(code));
    out += hex;
}

void ShowBox(Diagnostics& diagnostics, std::wstring_view text)
{
    diagnostics.showErrorBox(diagnostics.errorBoxOwner, ToUtf8(text));
}

} // namespace

std::wstring ErrorText(HRESULT code)
{
    // Handled before the table because this text depends on the display name at run time.
    if (code == VT_E_NO_DISPLAY) {
        const std::string display = Platform::DisplayName();
        return display.empty() ? L"No display is set: DISPLAY and WAYLAND_DISPLAY are empty."
                               : L"The display \"" + FromUtf8(display) + L"\" could not be opened.";
    }
    for (const StatusText& entry : kStatusTexts) {
        if (entry.code == code)
            return entry.text;
    }
    // Reached only when the table has no entry, so a table text takes precedence over the C
    // library's.
    if (IsErrnoStatus(code))
        return FromUtf8(std::strerror(static_cast<int>(static_cast<uint32_t>(code) & 0xFFFFu)));
    return FallbackText(code);
}

std::wstring FormatReport(std::wstring_view messageTemplate, std::initializer_list<std::wstring_view> texts,
                          HRESULT code)
{
    std::wstring out;
    auto nextText = texts.begin();
    for (size_t i = 0; i < messageTemplate.size(); ++i) {
        const wchar_t c = messageTemplate[i];
        // At the last character the look-ahead is a null, so a trailing '%' is copied as it
        // stands.
        const wchar_t spec = i + 1 < messageTemplate.size() ? messageTemplate[i + 1] : L'\0';
        if (c == L'%' && spec == L's' && nextText != texts.end()) {
            // Inserted text goes straight to the output and is not scanned again, so a '%' inside
            // it stays literal. Once the texts run out, a further "%s" is copied unchanged.
            out += *nextText++;
            ++i;
        } else if (c == L'%' && spec == L'X') {
            AppendHex(out, code);
            ++i;
        } else {
            out += c;
        }
    }
    if (out.size() > kBoxCharacters - 1)
        out.resize(kBoxCharacters - 1);
    return out;
}

HRESULT ReportFailure(Diagnostics& diagnostics, HRESULT code, std::wstring_view messageTemplate, const wchar_t* fontName)
{
    LogError(diagnostics, code);
    // FormatReport receives views, so this string has to stay alive until the message is built.
    const std::wstring errorText = ErrorText(code);
    // The font name fills the first "%s" and the error text the second, so a template with two
    // "%s" needs a font name.
    const std::wstring message = fontName != nullptr
                                     ? FormatReport(messageTemplate, {fontName, errorText}, code)
                                     : FormatReport(messageTemplate, {errorText}, code);
    ShowBox(diagnostics, message);
    return code;
}

bool CheckStep(Diagnostics& diagnostics, HRESULT status, std::wstring_view messageTemplate)
{
    // Stored on success too, so lastResult describes the latest step, not the latest failure.
    diagnostics.lastResult = status;
    if (!FAILED(status))
        return true;
    ReportFailure(diagnostics, status, messageTemplate);
    return false;
}

void ReportFatal(Diagnostics& diagnostics, HRESULT code, std::wstring_view fatalMessage)
{
    LogError(diagnostics, code);
    ShowBox(diagnostics, fatalMessage.substr(0, kBoxCharacters - 1));
}
