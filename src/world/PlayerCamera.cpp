// PlayerCamera: player and orbit-camera motion.
#include "world/PlayerCamera.h"

void UpdatePlayer(EngineContext&) {}
void UpdateCamera(EngineContext&, double) {}
