// Controllers: every slot stays disconnected until controller support lands.
#include "input/Controllers.h"

void ProbeControllers(EngineContext&) {}
void PollControllers(EngineContext&) {}
void EndControllerFrames(EngineContext&) {}
