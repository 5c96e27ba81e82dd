// Log: every diagnostic text of the engine goes through here.
//
// Log stamps the time, appends the piece to log.txt (flushed at once), hands
// it to the developer console and mirrors it on the debug monitor when Debug
// is on. A piece is not a line: callers end lines with "\n", and a progress
// line is usually a stamped "Doing something..." then an unstamped " done!\n".
#pragma once

#include "core/LineKind.h"
#include "platform/StatusCodes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

struct Diagnostics;


// Opens log.txt in the working directory, truncating it, for appending (two
// programs in one folder interleave their lines). When that fails file output
// is silently lost; a write that fails loses only its own piece.
void OpenLogFile(Diagnostics& diagnostics);
void CloseLogFile(Diagnostics& diagnostics);

HRESULT Log(Diagnostics& diagnostics, LineKind kind, bool timestamped, std::wstring_view text);
// "ERROR: 0x%X\n", kind 2, no stamp: it continues the progress line before it.
HRESULT LogError(Diagnostics& diagnostics, HRESULT code);
// Debug monitor only; 0 when Debug is off or the write succeeded.
HRESULT ConsoleWrite(Diagnostics& diagnostics, std::wstring_view text);
HRESULT CreateDebugMonitor();
// Rewrites the camera line on the debug monitor about ten times a second:
// the camera target index and the entity it names among `entityCount`.
void WriteCameraStatus(Diagnostics& diagnostics, double frameTime, int cameraTargetIndex, size_t entityCount);
