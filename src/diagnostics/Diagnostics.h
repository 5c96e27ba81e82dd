// Diagnostics: the record that logging and failure reporting work on, and
// nothing else of the engine: the log file, the sink that hands every piece
// on (the shell points it at the developer console), the debug monitor's
// switch, the owner and sink of failure boxes and the last start-up step's
// status.
#pragma once

#include "core/LineSink.h"
#include "platform/Platform.h"
#include "platform/StatusCodes.h"

#include <string>
#include <string_view>

// Where failure messages are shown: the platform's blocking box, or a
// recorder in tests.
using ErrorBoxSink = void (*)(Platform::Window* owner, std::string_view utf8Text);

struct Diagnostics {
    Diagnostics() = default;
    ~Diagnostics() { Platform::CloseLogFile(logFile); }
    Diagnostics(const Diagnostics&) = delete;
    Diagnostics& operator=(const Diagnostics&) = delete;

    Platform::LogFile* logFile = nullptr; // null when log.txt could not be opened
    wchar_t messageText[64] = {};
    std::string utf8Scratch; // reused by each log write, no per-call allocation
    ErrorBoxSink showErrorBox = &Platform::ShowErrorBox;
    Platform::Window* errorBoxOwner = nullptr; // the main window, once it exists
    LineSink console;                          // receives every logged piece
    bool debug = false;                        // Debug on: the monitor mirrors the log
    float cameraStatusTimer = 0.0f;
    HRESULT lastResult = S_OK;
};
