// Shutdown: the closing lines of the log and the release of the renderer,
// the fonts and the model importer; and the short end after a lost display.
#include "app/Engine.h"
#include "app/Demos.h"
#include "audio/SoundBank.h"
#include "core/TextEncoding.h"
#include "diagnostics/Log.h"
#include "model/ModelImport.h"
#include "render/Device.h"
#include "render/TextLayer.h"

namespace {

void ReleaseFiles(EngineContext& ctx)
{
    Log(ctx.diagnostics, LineKind::Progress, true, L"Releasing files...");
    ReleaseFonts(ctx.render);
    ReleaseModelImport();
    Log(ctx.diagnostics, LineKind::Completion, false, L" done!\n");
    Log(ctx.diagnostics, LineKind::Progress, true, L"----> END OF DEBUG CONSOLE <----\n");
    CloseLogFile(ctx.diagnostics);
}

} // namespace

void ShutdownEngine(EngineContext& ctx)
{
    ReportScreenshots(ctx.diagnostics, ctx.screenshots, true); // a save in progress completes
    StopRecording(ctx); // a recording's file is complete however the program ends
    ConsoleWrite(ctx.diagnostics, L"\n");
    Log(ctx.diagnostics, LineKind::Progress, true, L"Main loop terminated!\n");
    CleanD3D11(ctx.render, ctx.mainWindow); // logs its own "Cleaning D3D11... done!" line
    ReleaseAudio(ctx.audio);
    ReleaseFiles(ctx);
}

void EndAfterDisplayLost(EngineContext& ctx)
{
    const std::wstring display = FromUtf8(Platform::DisplayName());
    Log(ctx.diagnostics, LineKind::Error, true, L"The display \"" + display + L"\" was lost.\n");
    StopRecording(ctx);
    Log(ctx.diagnostics, LineKind::Progress, true, L"Main loop terminated!\n");
    Log(ctx.diagnostics, LineKind::Progress, true, L"----> END OF DEBUG CONSOLE <----\n");
    CloseLogFile(ctx.diagnostics);
}
