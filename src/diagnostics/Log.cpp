// Log: log file, debug monitor and the hand-off to the developer console.
#include "diagnostics/Log.h"

#include "app/EngineContext.h"
#include "core/TextEncoding.h"
#include "platform/Platform.h"

#include <cstdio>
#include <ctime>
#include <cwchar>

namespace {

constexpr float kCameraStatusInterval = 0.1f;
float cameraStatusTimer = 0.0f;

// "[HH:MM:SS] " of the local time of day.
std::string_view TimeStamp(char (&buffer)[16])
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {buffer, std::strftime(buffer, sizeof buffer, "[%H:%M:%S] ", &local)};
}

void WriteToFile(EngineContext& ctx, std::string_view bytes)
{
    ctx.logFile.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ctx.logFile.flush();
}

} // namespace

void OpenLogFile(EngineContext& ctx)
{
    ctx.logFile.open("log.txt", std::ios::out | std::ios::trunc | std::ios::binary);
}

void CloseLogFile(EngineContext& ctx)
{
    ctx.logFile.close();
}

HRESULT Log(EngineContext& ctx, LineKind kind, bool timestamped, std::wstring_view text)
{
    char stampBuffer[16];
    const std::string_view stamp = TimeStamp(stampBuffer);
    if (Platform::DebugMonitorOpen())
        Platform::WriteDebugMonitor(stamp);
    if (timestamped)
        WriteToFile(ctx, stamp);

    const std::wstring_view fileText = text.substr(0, text.find(L'\0'));
    ctx.utf8Scratch.clear();
    AppendUtf8(ctx.utf8Scratch, fileText);
    WriteToFile(ctx, ctx.utf8Scratch);

    ctx.devConsole.AddLine(kind, text);
    return ConsoleWrite(ctx, text);
}

HRESULT LogError(EngineContext& ctx, HRESULT code)
{
    std::swprintf(ctx.messageText, std::size(ctx.messageText), L"ERROR: 0x%X\n",
                  static_cast<unsigned>(code));
    return Log(ctx, LineKind::Error, false, ctx.messageText);
}

HRESULT ConsoleWrite(EngineContext& ctx, std::wstring_view text)
{
    if (!ctx.settings.Debug || !Platform::DebugMonitorOpen())
        return S_OK;
    ctx.utf8Scratch.clear();
    AppendUtf8(ctx.utf8Scratch, text);
    return HRESULT_FROM_WIN32(Platform::WriteDebugMonitor(ctx.utf8Scratch));
}

HRESULT CreateDebugMonitor()
{
    Platform::OpenDebugMonitor();
    return S_OK;
}

void WriteCameraStatus(EngineContext& ctx)
{
    cameraStatusTimer = static_cast<float>(cameraStatusTimer + ctx.frameTime);
    if (cameraStatusTimer < kCameraStatusInterval)
        return;
    wchar_t line[128];
    const int index = ctx.cameraTargetIndex;
    const size_t count = ctx.entityList.size();
    if (count == 0) {
        std::swprintf(line, std::size(line), L"\r%37ls\rCamera: %d (entity none) -- ", L"", index);
    } else {
        std::swprintf(line, std::size(line), L"\r%37ls\rCamera: %d (entity %zu) -- ", L"", index,
                      static_cast<size_t>(static_cast<unsigned>(index)) % count);
    }
    ConsoleWrite(ctx, line);
    cameraStatusTimer = 0.0f;
}
