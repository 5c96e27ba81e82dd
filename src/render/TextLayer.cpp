// TextLayer: no fonts yet.
#include "render/TextLayer.h"

HRESULT LoadFonts(EngineContext&) { return S_OK; }
void StartTextFrame(EngineContext&) {}
void FinishTextFrame(EngineContext&) {}
void ResetTextSlots(EngineContext&) {}
void ReleaseFonts(EngineContext&) {}
