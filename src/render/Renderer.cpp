// Renderer: start-up, frame and shutdown steps with no graphics device yet.
#include "render/Renderer.h"

// Placeholder steps for the engine's start-up, frame and shutdown sequence: those that return a
// status report S_OK, the rest have empty bodies, and none reads or changes the context it is
// given.
HRESULT EnumerateHardware(EngineContext&) { return S_OK; }
HRESULT InitializeD3D11(EngineContext&) { return S_OK; }
HRESULT LoadShaders(EngineContext&) { return S_OK; }
HRESULT LoadFonts(EngineContext&) { return S_OK; }
HRESULT LoadStartingGraphics(EngineContext&) { return S_OK; }

void BeginFrame(EngineContext&) {}
void GridPass(EngineContext&) {}
void WorldPass(EngineContext&) {}
void GameStatePass(EngineContext&) {}
void PresentFrame(EngineContext&) {}
void ResetTextSlots(EngineContext&) {}

void CleanD3D11(EngineContext&) {}
void ReleaseFonts(EngineContext&) {}
