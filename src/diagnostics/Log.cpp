// Log: log file, debug monitor and the hand-off to the developer console.
#include "diagnostics/Log.h"

#include "diagnostics/Diagnostics.h"
#include "core/TextEncoding.h"
#include "platform/Platform.h"

#include <cstdio>
#include <ctime>
#include <cwchar>

namespace {

// Sends each piece of text to the log file, the console callback and the debug monitor. Log and
// ConsoleWrite share one UTF-8 scratch string, which ConsoleWrite clears and refills, so Log has
// to finish its file write before calling it. LogError formats into the shared messageText and
// passes that to Log, while the camera line goes straight to ConsoleWrite and reaches neither file
// nor console.
constexpr float kCameraStatusInterval = 0.1f;

// "[HH:MM:SS] " of the local time of day.
std::string_view TimeStamp(char (&buffer)[16])
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The view points into the caller's buffer and is valid only as long as that buffer. The stamp
    // takes 11 characters and a terminator.
    return {buffer, std::strftime(buffer, sizeof buffer, "[%H:%M:%S] ", &local)};
}

} // namespace

void OpenLogFile(Diagnostics& diagnostics)
{
    // Closing first keeps a second call from losing the handle already open.
    CloseLogFile(diagnostics);
    diagnostics.logFile = Platform::OpenLogFile("log.txt");
}

void CloseLogFile(Diagnostics& diagnostics)
{
    Platform::CloseLogFile(diagnostics.logFile);
    // The null handle makes later Log calls skip the file.
    diagnostics.logFile = nullptr;
}

HRESULT Log(Diagnostics& diagnostics, LineKind kind, bool timestamped, std::wstring_view text)
{
    char stampBuffer[16];
    const std::string_view stamp = TimeStamp(stampBuffer);
    if (Platform::DebugMonitorOpen())
        Platform::WriteDebugMonitor(stamp);

    // The stamp and its text in one write: a failed write never leaves a
    // stamp without its text, and the next piece is tried again.
    diagnostics.utf8Scratch.assign(timestamped ? stamp : std::string_view());
    // The file text stops at the first null character; without one, find returns npos and substr
    // keeps everything.
    AppendUtf8(diagnostics.utf8Scratch, text.substr(0, text.find(L'\0')));
    if (diagnostics.logFile != nullptr)
        Platform::WriteLogFile(diagnostics.logFile, diagnostics.utf8Scratch);

    diagnostics.console(kind, text);
    // The returned status covers this monitor write alone, not the file write.
    return ConsoleWrite(diagnostics, text);
}

HRESULT LogError(Diagnostics& diagnostics, HRESULT code)
{
    std::swprintf(diagnostics.messageText, std::size(diagnostics.messageText), L"ERROR: 0x%X\n",
                  static_cast<unsigned>(code));
    return Log(diagnostics, LineKind::Error, false, diagnostics.messageText);
}

HRESULT ConsoleWrite(Diagnostics& diagnostics, std::wstring_view text)
{
    if (!diagnostics.debug || !Platform::DebugMonitorOpen())
        return S_OK;
    diagnostics.utf8Scratch.clear();
    AppendUtf8(diagnostics.utf8Scratch, text);
    return HRESULT_FROM_WIN32(Platform::WriteDebugMonitor(diagnostics.utf8Scratch));
}

HRESULT CreateDebugMonitor()
{
    Platform::OpenDebugMonitor();
    return S_OK;
}

void WriteCameraStatus(Diagnostics& diagnostics, double frameTime, int cameraTargetIndex, size_t entityCount)
{
    diagnostics.cameraStatusTimer = static_cast<float>(diagnostics.cameraStatusTimer + frameTime);
    // With frames of 0.03 s the fourth call reaches 0.12 and writes; the timer then restarts from
    // zero.
    if (diagnostics.cameraStatusTimer < kCameraStatusInterval)
        return;
    wchar_t line[128];
    const int index = cameraTargetIndex;
    const size_t count = entityCount;
    // Handled apart because the remainder below would divide by zero.
    if (count == 0) {
        // The padded empty string prints 37 spaces between two carriage returns, blanking the old
        // line before the new one.
        std::swprintf(line, std::size(line), L"\r%37ls\rCamera: %d (entity none) -- ", L"", index);
    } else {
        // The index wraps around the entity count: index 7 among 3 entities names entity 1.
        std::swprintf(line, std::size(line), L"\r%37ls\rCamera: %d (entity %zu) -- ", L"", index,
                      static_cast<size_t>(static_cast<unsigned>(index)) % count);
    }
    ConsoleWrite(diagnostics, line);
    diagnostics.cameraStatusTimer = 0.0f;
}
